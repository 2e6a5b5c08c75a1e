import { describe, expect, it } from "vitest";
import { isAppHost, sanitizeInternalPath, toInAppPath } from "./paths";

const ORIGIN = "https://web.vorn.test";

describe("sanitizeInternalPath", () => {
  it.each([
    [undefined, null],
    [null, null],
    ["", null],
    ["/", "/"],
    ["/c/abc", "/c/abc"],
    ["/c/abc?x=1#top", "/c/abc?x=1#top"],
    ["  /c/a\nbc  ", "/c/abc"],
    ["\t/c/abc\r\n", "/c/abc"],
    ["c/abc", null],
    ["//example.com", null],
    ["//example.com/c/x", null],
    ["/\\example.com", null],
    ["/\t/example.com", null],
    ["/\n\\example.com", null],
    [" //example.com", null],
    ["https://example.com/c/x", null],
    ["javascript:alert(1)", null],
    ["%2F%2Fexample.com", null],
    ["%2Fc%2Fabc", null],
  ])("%j gives %j", (input, expected) => {
    expect(sanitizeInternalPath(input)).toBe(expected);
  });

  // Encoded slashes and backslashes are kept verbatim, so they must stay on the
  // page's own origin when the browser resolves them.
  it.each(["/%2F%2Fexample.com", "/%5Cexample.com", "/%2f%2fexample.com/x", "/%5C%5Cexample.com", "/.//example.com"])(
    "%j stays on the site",
    (input) => {
      const path = sanitizeInternalPath(input);
      expect(path).not.toBeNull();
      expect(new URL(path as string, ORIGIN).origin).toBe(ORIGIN);
    },
  );
});

describe("isAppHost", () => {
  it.each([
    ["127.0.0.1:8787", true],
    ["LOCALHOST", true],
    ["localhost:5174", true],
    ["127.0.0.1", true],
    ["0.0.0.0:3000", true],
    ["example.com", false],
    ["localhost.example.com", false],
    ["127.0.0.1.example.com", false],
  ])("%s is %s", (host, expected) => {
    expect(isAppHost(host)).toBe(expected);
  });
});

describe("toInAppPath", () => {
  it.each([
    ["http://localhost:5174/c/x/e/y/k?task_id=9#c", "/c/x/e/y/k?task_id=9#c"],
    ["http://127.0.0.1:8787/c/x", "/c/x"],
    ["https://example.com/c/x", null],
    ["https://example.com/open?to=%2Fc%2Fx%2Fchat", "/c/x/chat"],
    ["https://example.com/open?to=%2F%2Fevil.com", null],
    ["https://example.com/open?to=%2F%5Cevil.com", null],
    ["https://example.com/open", null],
    ["mailto:someone@example.com", null],
    ["tel:+5511999999999", null],
    ["file:///etc/passwd", null],
    ["vorn://app/c/x", null],
  ])("%s gives %j", (address, expected) => {
    expect(toInAppPath(new URL(address))).toBe(expected);
  });
});
