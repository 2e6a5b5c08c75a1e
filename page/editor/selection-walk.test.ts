import { describe, expect, it } from "vitest";
import { spareSelectionWalk } from "./selection-walk";

describe("the editable spared React's caret count", () => {
  it("stays editable by its attribute while reading as a plain element, and takes later writes", () => {
    const element = document.createElement("div");
    element.setAttribute("contenteditable", "true");
    spareSelectionWalk(element);
    spareSelectionWalk(element);
    expect(element.contentEditable).not.toBe("true");
    expect(element.getAttribute("contenteditable")).toBe("true");
    element.contentEditable = "false";
    expect(element.getAttribute("contenteditable")).toBe("false");
  });
});
