import { describe, expect, it } from "vitest";
import { detectCurrency, digitsToMinorUnits, formatCurrency, parseMinorUnits, resolveCountryCurrency } from "./currency";
import { resolveFieldVisibility, toggledDetailVisibility } from "./field-visibility";
import type { CardInputValue } from "./input-records";
import { hasValue, normalizeInputType } from "./input-types";
import { mergeInputValue, normalizeInput } from "./input-values";
import { parseStoredMoment, showMoment } from "./moment-parse";

// the platform formatter writes a no-break space after the symbol
const plain = (text: string) => text.replace(/\u00a0/g, " ");

describe("normalizeInputType and hasValue", () => {
  it.each([
    ["RelaTitioN", "relation"],
    [" datetime ", "datetime-local"],
    ["site", "link"],
    ["Website", "link"],
    ["texto", "texto"],
    ["currency", "currency"],
    [null, ""],
  ])("%s reads as %s", (stored, read) => expect(normalizeInputType(stored)).toBe(read));

  it.each([
    [null, false],
    [undefined, false],
    ["", false],
    ["  NULL ", false],
    ["Undefined", false],
    ["0", true],
    [0, true],
    ["x", true],
  ])("hasValue(%s) is %s", (value, expected) => expect(hasValue(value)).toBe(expected));
});

describe("mergeInputValue", () => {
  const a: CardInputValue = { input_card_id: 1, name: "Cliente", type: "text", sort: 1, value: "Aurora" };
  const b: CardInputValue = { input_card_id: 3, name: "Fase", type: "select", sort: 3, value: "Construção" };
  const names = (list: CardInputValue[]) => list.map((v) => `${v.name}=${v.value}`);

  it.each<[string, CardInputValue[], CardInputValue, string[]]>([
    ["a changed value replaces its entry by id", [a, b], { input_card_id: 1, name: "Cliente", type: "text", sort: 1, value: "Sol" }, ["Cliente=Sol", "Fase=Construção"]],
    ["an emptied value removes the field", [a, b], { input_card_id: 3, name: "Fase", type: "select", sort: 3, value: "null" }, ["Cliente=Aurora"]],
    ["a field not yet listed is inserted by sort", [a, b], { input_card_id: 2, name: "Estimativa", type: "number", sort: 2, value: "13" }, ["Cliente=Aurora", "Estimativa=13", "Fase=Construção"]],
    [
      "without ids, a unique name key matches",
      [{ name: "Cliente", type: "text", sort: 1, value: "Aurora" }],
      { name: " cliente ", type: "TEXT", sort: 1, value: "Sol" },
      ["cliente=Sol"],
    ],
    [
      "two entries with one name key and no ids match neither: the value is inserted",
      [{ name: "Cliente", type: "text", sort: 1, value: "A" }, { name: "Cliente", type: "text", sort: 1, value: "B" }],
      { name: "Cliente", type: "text", sort: 1, value: "C" },
      ["Cliente=A", "Cliente=B", "Cliente=C"],
    ],
  ])("%s", (_case, list, changed, expected) => expect(names(mergeInputValue(list, changed))).toEqual(expected));

  it("shows a select's option text over its null content, and gives a relation its title's letter colour", () => {
    expect(normalizeInput({ type: "select", content: "null", option_select: { content: "Lançamento", color: "#db2777" } })).toMatchObject({ value: "Lançamento", color: "#db2777" });
    const relation = normalizeInput({ type: "relatition", content: "null", relation_card: { title: "Campanha" } });
    expect(relation).toMatchObject({ type: "relation", value: "Campanha" });
    expect(relation.color).toMatch(/^#|^rgb|^hsl/);
    expect(normalizeInput({ type: "text", content: "x" }).color).toBeNull();
  });
});

describe("resolveFieldVisibility", () => {
  const environment = {
    fields: { native_fields: [{ key: "description", label: "", view_option: "NONE" as const }], custom_fields: [{ key: "7", label: "", view_option: "CARD" as const }] },
    fields_visibility: [{ field: "priority", view_option: "DETAIL" as const }],
    fields_by_level: { "1": { native_fields: [{ key: "due_date", label: "", view_option: "NONE" as const }], custom_fields: [] } },
  };
  it.each([
    ["description", 0, "NONE"],
    ["custom_7", 0, "CARD"],
    ["priority", 0, "DETAIL"],
    ["tags", 0, "BOTH"],
    // below the top card only the level's own overrides count
    ["description", 1, "BOTH"],
    ["custom_7", 1, "BOTH"],
    ["date", 1, "NONE"],
    ["date", 2, "BOTH"],
  ] as const)("%s at level %d is %s", (key, level, expected) => expect(resolveFieldVisibility(environment, key, level)).toBe(expected));

  it("is BOTH without an environment, and the details toggle keeps the tile side", () => {
    expect(resolveFieldVisibility(null, "description")).toBe("BOTH");
    expect(["BOTH", "CARD", "NONE", "DETAIL", undefined].map((o) => toggledDetailVisibility(o as never))).toEqual(["CARD", "BOTH", "DETAIL", "NONE", "BOTH"]);
  });
});

describe("currency helpers", () => {
  it.each([
    [null, null],
    ["", null],
    ["null", null],
    ["-000", "0"],
    ["0042", "42"],
    ["12.5", null],
    [" -12 ", "-12"],
    ["-0", "0"],
  ])("parseMinorUnits(%s) is %s", (value, expected) => expect(parseMinorUnits(value)).toBe(expected));

  it.each([
    ["1", "0,01"],
    ["12", "0,12"],
    ["123", "1,23"],
    ["005", "0,05"],
  ])("typing %s in reais shows %s", (typed, shown) => expect(plain(formatCurrency(digitsToMinorUnits(typed), "BRL"))).toBe(`R$ ${shown}`));

  it.each([
    ["12345", "JPY", "pt-BR", "JP¥ 12.345"],
    ["12345", "BRL", "pt-BR", "R$ 123,45"],
    ["12345", "BHD", "en-US", "BHD 12.345"],
    ["12345", "nope", "en-US", "$123.45"],
    ["123456789012345678", "BRL", "pt-BR", "R$ 1.234.567.890.123.456,78"],
    ["abc", "BRL", "pt-BR", ""],
  ])("formatCurrency(%s, %s, %s) is %s", (minor, code, locale, shown) => expect(plain(formatCurrency(minor, code, locale))).toBe(shown));

  it.each([
    ["pt", null, "pt-BR", { country: "pt", currency: "EUR" }],
    [null, null, "en", { country: "us", currency: "USD" }],
    [null, null, "pt-BR", { country: "br", currency: "BRL" }],
    [null, "eur", "pt-BR", { country: "de", currency: "EUR" }],
    [null, "JPY", "pt-BR", { country: "jp", currency: "JPY" }],
    ["BR", "usd", "pt-BR", { country: "br", currency: "USD" }],
    ["xx", null, "en", { country: "xx", currency: "USD" }],
  ])("resolveCountryCurrency(%s, %s, %s)", (country, currency, language, expected) => expect(resolveCountryCurrency(country, currency, language)).toEqual(expected));

  it.each([
    [["R$ 10", "BRL 20"], "BRL"],
    [["R$ 10", "US$ 5"], undefined],
    [["US$ 5", "", "  "], "USD"],
    [["CN¥ 3"], "CNY"],
    [["10"], undefined],
  ])("detectCurrency(%j) is %s", (texts, expected) => expect(detectCurrency(texts)).toBe(expected));
});

describe("stored moments", () => {
  it.each([
    ["2024-05-01 14:30:00", "01/05/2024 14:30"],
    ["01/05/2024 14:30:00", "01/05/2024 14:30"],
    // day first, never month first
    ["05/01/2024 09:15", "05/01/2024 09:15"],
    ["05/01/2024", "05/01/2024 00:00"],
    ["2024-05-01T14:30:00", "01/05/2024 14:30"],
    ["ontem", ""],
    ["", ""],
  ])("%s shows as %s", (stored, shown) => expect(showMoment(stored)).toBe(shown));

  it("reads the first of May 2024 at 14:30 from the service's form", () => {
    const date = parseStoredMoment("2024-05-01 14:30:00")!;
    expect([date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(), date.getMinutes()]).toEqual([2024, 4, 1, 14, 30]);
  });
});
