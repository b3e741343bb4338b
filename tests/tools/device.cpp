// One "device" of an account for the two-process tests: its own data folder, a shared services
// database. Usage: device DATA_DIR DATABASE (earn N | spend N | show)
// Prints "coins=<balance>" after the change is saved and uploaded.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/embedded_services.h"
#include "platform/synced_store.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: device DATA_DIR DATABASE (earn N | spend N | show)\n");
    return 2;
  }
  const std::string dataDir = argv[1], database = argv[2], command = argv[3];
  const long amount = argc > 4 ? std::atol(argv[4]) : 0;

  static const platform::Schema schema(
      {{"CoinWallet", platform::VariableType::Currency, platform::MergePolicy::Ledger, 0}});
  platform::SyncedStore store(schema, dataDir + "/synced.json");
  store.Load();
  std::vector<std::function<void()>> mainThread;
  int exitCode = 0;
  {
    platform::EmbeddedGameServices services(
        store, {database}, [&](std::function<void()> f) { mainThread.push_back(std::move(f)); });
    auto pump = [&] {
      services.Flush();
      auto calls = std::move(mainThread);
      mainThread.clear();
      for (auto& c : calls) c();
    };
    bool loaded = false;
    auto sub = services.OnCloudLoadComplete.Add([&] { loaded = true; });
    services.Start({});
    while (!loaded) pump();
    if (!services.IsSignedIn()) {
      std::fprintf(stderr, "not signed in\n");
      exitCode = 1;
    }
    const std::int64_t coins = store.values().Currency("CoinWallet");
    if (command == "earn") store.Set("CoinWallet", double(coins + amount));
    if (command == "spend") store.Set("CoinWallet", double(coins - amount));
    store.Save();
    pump();
    pump();
    std::printf("coins=%lld\n", static_cast<long long>(store.values().Currency("CoinWallet")));
  }
  return exitCode;
}
