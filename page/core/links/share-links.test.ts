import { afterEach, describe, expect, it } from "vitest";
import {
  setShellCheck,
  absoluteAppUrl,
  environmentShareLink,
  getPublicOrigin,
  noteShareLink,
  viewSharePath,
} from "./share-links";
import { settings } from "../config";

const here = window.location.origin;

afterEach(() => {
  setShellCheck(() => false);
});

describe("share links", () => {
  it("encodes every slash of the path", () => {
    expect(environmentShareLink("C", "E")).toBe(`${here}/open?to=%2Fc%2FC%2Fe%2FE%2Fk`);
  });

  it("carries a note's status only when given", () => {
    const withStatus = new URL(noteShareLink("C", 7, "archived")).searchParams.get("to");
    const without = new URL(noteShareLink("C", 7)).searchParams.get("to");
    expect(withStatus).toBe("/c/C/notes?note=7&status=archived");
    expect(without).toBe("/c/C/notes?note=7");
  });

  it("uses the public web origin inside the shell", () => {
    setShellCheck(() => true);
    expect(getPublicOrigin()).toBe(settings.publicOrigin);
  });

  it.each([
    ["/c/x/e/y/graphics", "?tags=1", "/c/x/e/y/k"],
    ["/c/x/e/y/list", "?tags=1", "/c/x/e/y/list?tags=1"],
    ["/c/x/e/y/calendar", "", "/c/x/e/y/calendar"],
    ["/c/x/e/y/k", "?search=a", "/c/x/e/y/k"],
  ])("the view %s%s is shared as %s", (path, query, expected) => {
    expect(viewSharePath(path, query)).toBe(expected);
  });

  it.each([
    [undefined, here],
    ["invite-ref/abc", `${here}/invite-ref/abc`],
    ["/invite-ref/abc", `${here}/invite-ref/abc`],
    ["https://other.example/c/x?y=1#z", `${here}/c/x?y=1#z`],
    [`${here}/c/x`, `${here}/c/x`],
  ])("absoluteAppUrl(%j) is %s", (value, expected) => {
    expect(absoluteAppUrl(value)).toBe(expected);
  });
});
