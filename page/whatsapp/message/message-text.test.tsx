import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { collapsedBody, splitBold } from "./bold-runs";
import { MessageText } from "./MessageText";

describe("WhatsApp bold", () => {
  it.each([
    ["*oi* tudo", [{ bold: true, text: "oi" }, { bold: false, text: " tudo" }]],
    ["* oi*", [{ bold: false, text: "* oi*" }]],
    ["*oi *", [{ bold: false, text: "*oi *" }]],
    ["**", [{ bold: false, text: "**" }]],
    ["2*3 e 4", [{ bold: false, text: "2*3 e 4" }]],
    ["*a*b*", [{ bold: true, text: "a" }, { bold: false, text: "b*" }]],
    ["*um\ndois*", [{ bold: false, text: "*um\ndois*" }]],
    ["_itálico_ ~riscado~", [{ bold: false, text: "_itálico_ ~riscado~" }]],
    ["*x*", [{ bold: true, text: "x" }]],
  ])("splits %j", (text, parts) => {
    expect(splitBold(text)).toEqual(parts);
  });

  it("collapses a body only above its limit", () => {
    expect(collapsedBody("a".repeat(1300), 1300, false)).toEqual({ text: "a".repeat(1300), collapsible: false });
    expect(collapsedBody("a".repeat(1301), 1300, false)).toEqual({ text: `${"a".repeat(1300)}…`, collapsible: true });
    expect(collapsedBody("a".repeat(1301), 1300, true).text).toHaveLength(1301);
  });
});

describe("MessageText", () => {
  it("draws bold and links as elements, and markup as text", () => {
    const { container } = render(<MessageText text={"*oi* <b>x</b> veja vorn.com.br ou ana@empresa.com e https://exemplo.com/a?b=1\nfim"} />);
    expect(container.querySelector("strong")?.textContent).toBe("oi");
    expect(container.querySelector("b")).toBeNull();
    expect(container.textContent).toContain("<b>x</b>");
    const links = Array.from(container.querySelectorAll("a")).map((a) => [a.getAttribute("href"), a.getAttribute("rel"), a.getAttribute("target")]);
    expect(links).toEqual([
      ["https://vorn.com.br", "noopener noreferrer", "_blank"],
      ["mailto:ana@empresa.com", "noopener noreferrer", "_blank"],
      ["https://exemplo.com/a?b=1", "noopener noreferrer", "_blank"],
    ]);
  });

  it("never links a script address", () => {
    const { container } = render(<MessageText text="javascript:alert(1)" />);
    expect(container.querySelector("a")).toBeNull();
  });
});
