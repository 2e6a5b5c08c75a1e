import { describe, expect, it } from "vitest";
import { planPreviews, previewAddresses } from "./preview-planner";

const link = (url: string, extra: Record<string, unknown> = {}) => ({ type: "p", children: [{ text: "see " }, { type: "a", url, ...extra, children: [{ text: url }] }] });
const preview = (url: string) => ({ type: "link-preview", url, children: [{ text: "" }] });
const text = (value: string) => ({ type: "p", children: [{ text: value }] });

describe("link preview planner", () => {
  it("plans one preview after the first block linking each address, last first", () => {
    const previewed = new Set<string>();
    const plan = planPreviews([link("https://a.x"), text("x"), link("https://b.x"), link("https://a.x")], previewed);
    expect(plan).toEqual({ moves: [], inserts: [{ after: 2, url: "https://b.x" }, { after: 0, url: "https://a.x" }] });
    expect([...previewed]).toEqual(["https://a.x", "https://b.x"]);
  });

  it("plans nothing for an address already previewed, removed, marked or a person mention", () => {
    const plan = planPreviews([link("https://a.x"), preview("https://a.x"), link("https://gone.x"), link("https://no.x", { noPreview: true }), link("user:5")], new Set(["https://gone.x"]));
    expect(plan).toEqual({ moves: [], inserts: [] });
  });

  it("moves a preview after the next link when its first link went", () => {
    const plan = planPreviews([text("x"), preview("https://a.x"), text("y"), link("https://a.x")], new Set());
    expect(plan).toEqual({ moves: [{ from: 1, to: 4 }], inserts: [] });
  });

  it("finds links nested in lists and tables", () => {
    const table = { type: "table", children: [{ type: "tr", children: [{ type: "td", children: [link("https://t.x")] }] }] };
    expect(planPreviews([table], new Set()).inserts).toEqual([{ after: 0, url: "https://t.x" }]);
  });

  it("reads the previewed addresses of a stored document", () => {
    expect([...previewAddresses([preview("https://a.x"), text("x")])]).toEqual(["https://a.x"]);
  });
});
