"""Reads the 8-bit, non-interlaced PNG screenshots that Chromium takes, for comparing regions of
them: no imaging library is needed."""
import struct
import zlib


class Image:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        row = self.rows[y]
        i = x * self.channels
        return row[i], row[i + 1], row[i + 2]


def read(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return Image(width, height, channels, rows)


def difference(a, b, box=(0.0, 0.0, 1.0, 1.0), step=4):
    """Mean absolute difference of the two images' colours over a box given in fractions of the
    picture (left, top, right, bottom), sampled every `step` pixels; 0..255."""
    x0, y0 = int(box[0] * a.width), int(box[1] * a.height)
    x1, y1 = int(box[2] * a.width), int(box[3] * a.height)
    total = count = 0
    for y in range(y0, y1, step):
        for x in range(x0, x1, step):
            pa, pb = a.pixel(x, y), b.pixel(x, y)
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
            count += 3
    return total / max(1, count)


def brightness(image, box, step=2):
    """Mean brightness (0..255) over a box given in fractions of the picture."""
    x0, y0 = int(box[0] * image.width), int(box[1] * image.height)
    x1, y1 = int(box[2] * image.width), int(box[3] * image.height)
    total = count = 0
    for y in range(y0, y1, step):
        for x in range(x0, x1, step):
            total += sum(image.pixel(x, y))
            count += 3
    return total / max(1, count)
