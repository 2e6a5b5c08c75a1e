import { describe, expect, it } from "vitest";
import { destinationOf, isLinkLike, linkTarget } from "./link-address";

describe("link addresses", () => {
  it.each([
    ["example.com", "https://example.com"],
    ["/c/1/notes", "/c/1/notes"],
    ["//evil.example", undefined],
    ["ftp://files.example", undefined],
    ["javascript:alert(1)", undefined],
    ["", undefined],
  ])("the link editor writes %j as %j", (typed, target) => {
    expect(linkTarget(typed)).toBe(target);
  });

  it.each<[unknown, string]>([
    ["https://a.example", "web"],
    ["mailto:a@b.c", "web"],
    ["tel:+55", "web"],
    ["/c/1", "app"],
    ["//evil.example", "none"],
    ["javascript:alert(1)", "none"],
    ["data:text/html,x", "none"],
    [undefined, "none"],
  ])("following %j goes to %s", (url, kind) => {
    expect(destinationOf(url).kind).toBe(kind);
  });

  it.each([
    ["https://a.b", true],
    ["#section", true],
    ["## Title", false],
    ["ftp://x", false],
  ])("%j is link-like: %s", (text, like) => {
    expect(isLinkLike(text)).toBe(like);
  });
});
