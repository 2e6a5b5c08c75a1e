import { describe, expect, it } from "vitest";
import { appliedEnvironmentUuid } from "./template-api";
import { buildTemplateForm, templateViewNames, type TemplateForm } from "./CreateTemplateDialog";
import { formatDownloads, isOwnTemplate, modelColumns, parseEnvironmentModel, parseTemplateCategories, templateIcon, templateInitials } from "./template-record";

describe("template records", () => {
  it.each([
    ["nothing", null, []],
    ["a plain name", " Vendas ", [{ name: "Vendas", color: null }]],
    ["a JSON list of names", '["Vendas","Design"]', [{ name: "Vendas", color: null }, { name: "Design", color: null }]],
    ["objects with slug fallback", [{ slug: "rh", color: "#f00" }, { name: "" }], [{ name: "rh", color: "#f00" }]],
    ["one object as JSON", '{"name":"Design","color":"#0f0"}', [{ name: "Design", color: "#0f0" }]],
  ])("reads categories from %s", (_label, value, expected) => {
    expect(parseTemplateCategories(value)).toEqual(expected);
  });

  it.each([
    [1530, "1k+"],
    [999, "999"],
    [null, "0"],
  ])("shows %s downloads as %s", (count, shown) => {
    expect(formatDownloads(count)).toBe(shown);
  });

  it.each([
    ["an emoji", { icon: "🚀" }, { kind: "emoji", emoji: "🚀" }],
    ["a colour text", { icon: "#ff0000" }, { kind: "color", color: "#ff0000" }],
    ["no icon", { color: null }, { kind: "color", color: "#5A1980" }],
    ["a relative path, from the service's host", { icon: "/storage/i.png" }, { kind: "image", src: "http://127.0.0.1:8787/storage/i.png" }],
    ["an https address", { icon: "https://cdn.example/i.png" }, { kind: "image", src: "https://cdn.example/i.png" }],
    ["a script address, refused", { icon: "javascript:alert(1)//x", color: "#123456" }, { kind: "color", color: "#123456" }],
  ])("shows %s", (_label, model, expected) => {
    expect(templateIcon({ icon: null, emoji: null, color: null, ...model })).toEqual(expected);
  });

  it("reads columns by name or title, and initials", () => {
    const model = parseEnvironmentModel({ id: 1, pipelines: [{ name: "A" }, { title: "B" }, "C", {}] })!;
    expect(modelColumns(model)).toEqual(["A", "B", "C"]);
    expect([templateInitials("funil"), templateInitials("")]).toEqual(["FU", "--"]);
  });

  it("knows the user's own templates", () => {
    const user = { id: 3, name: "Ana" };
    expect(isOwnTemplate(parseEnvironmentModel({ id: 1 })!, user)).toBe(true);
    expect(isOwnTemplate(parseEnvironmentModel({ id: 1, creator: { id: 3 } })!, user)).toBe(true);
    expect(isOwnTemplate(parseEnvironmentModel({ id: 1, author: { id: 9, name: "Bia" } })!, user)).toBe(false);
  });

  it("finds the new environment's uuid at any depth of the apply answer", () => {
    expect(appliedEnvironmentUuid({ environment_uuid: "a" })).toBe("a");
    expect(appliedEnvironmentUuid({ data: { data: { environment_uuid: "c" } } })).toBe("c");
    expect(appliedEnvironmentUuid({})).toBeNull();
  });
});

describe("saving an environment as a template", () => {
  it("offers the board and one view per view row", () => {
    expect(templateViewNames([2, "4", 9])).toEqual(["board", "list", "dashboard"]);
  });

  const form = (changes: Partial<TemplateForm>): Record<string, string[]> => {
    const data = buildTemplateForm({
      enterpriseId: 1,
      environment: { id: 5, uuid: "env" },
      name: "N",
      description: "D",
      emoji: "",
      color: "#a1a1aa",
      categories: ["Vendas"],
      isPublic: false,
      saveCards: true,
      views: ["board", "list"],
      tags: [],
      thumbnail: null,
      ...changes,
    });
    const fields: Record<string, string[]> = {};
    data.forEach((value, key) => (fields[key] = [...(fields[key] ?? []), String(value)]));
    return fields;
  };

  it("sends an emoji without a colour, and a colour without an emoji", () => {
    expect(form({ emoji: "🚀" })).toMatchObject({ icon: ["🚀"] });
    expect(form({ emoji: "🚀" }).color).toBeUndefined();
    expect(form({ color: "#ff0000" })).toMatchObject({ color: ["#ff0000"] });
    expect(form({ color: "#ff0000" }).icon).toBeUndefined();
  });

  it("sends the flags as 1 and 0, the lists as JSON and one entry per view", () => {
    expect(form({ isPublic: false, saveCards: false })).toMatchObject({
      public: ["0"],
      save_cards: ["0"],
      category: ['["Vendas"]'],
      "visualization_types[]": ["board", "list"],
      environment_id: ["5"],
    });
  });
});
