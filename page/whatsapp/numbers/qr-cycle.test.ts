import { describe, expect, it } from "vitest";
import { isQrImage, qrLifetime, tickQr } from "./qr-cycle";

describe("QR pairing cycle", () => {
  it.each([
    [0, 60],
    [1, 60],
    [2, 20],
    [6, 20],
  ])("a QR code number %i lives %i s", (count, seconds) => expect(qrLifetime(count)).toBe(seconds));

  it.each([
    ["counts down", { count: 1, secondsLeft: 60 }, { count: 1, secondsLeft: 59 }, "none"],
    ["refreshes at the end with 20 s", { count: 1, secondsLeft: 1 }, { count: 1, secondsLeft: 20 }, "refresh"],
    ["refreshes the fifth", { count: 5, secondsLeft: 1 }, { count: 5, secondsLeft: 20 }, "refresh"],
    ["restarts after the sixth", { count: 6, secondsLeft: 1 }, { count: 6, secondsLeft: 0 }, "restart"],
  ] as const)("%s", (_, before, after, action) => expect(tickQr(before)).toEqual({ next: after, action }));

  it.each([
    ["data:image/png;base64,iVBOR", true],
    ["data:image/svg+xml;base64,PHN2Zz4=", false],
    ["https://example.com/qr.png", false],
    ["javascript:alert(1)", false],
    [null, false],
  ])("draws %s: %s", (source, drawn) => expect(isQrImage(source)).toBe(drawn));
});
