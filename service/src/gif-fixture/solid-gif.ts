/**
 * A GIF of one colour, w×h pixels, built by hand so the fixture needs no
 * files: LZW with a clear code before every second pixel keeps every code
 * three bits wide, which any decoder reads.
 */
export function solidGif(width: number, height: number, rgb: readonly [number, number, number]): Buffer {
  const codes: number[] = [];
  for (let at = 0; at < width * height; at += 1) {
    if (at % 2 === 0) codes.push(4);
    codes.push(0);
  }
  codes.push(5);
  const packed: number[] = [];
  let buffer = 0;
  let bits = 0;
  for (const code of codes) {
    buffer |= code << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push(buffer & 0xff);
      buffer >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) packed.push(buffer & 0xff);
  const blocks: number[] = [];
  for (let at = 0; at < packed.length; at += 255) {
    const chunk = packed.slice(at, at + 255);
    blocks.push(chunk.length, ...chunk);
  }
  const word = (n: number) => [n & 0xff, n >> 8];
  return Buffer.from([
    ...Buffer.from("GIF89a", "ascii"),
    ...word(width),
    ...word(height),
    0x81, // a global table of 4 colours
    0,
    0,
    ...rgb,
    255, 255, 255,
    0, 0, 0,
    0, 0, 0,
    0x2c,
    ...word(0),
    ...word(0),
    ...word(width),
    ...word(height),
    0,
    2, // the smallest code size
    ...blocks,
    0,
    0x3b,
  ]);
}
