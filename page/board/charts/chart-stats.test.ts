import { describe, expect, it } from "vitest";
import { axisLabel, choosePeriod, initialsOf, keyNumbers, mainColumnOf, normaliseGraphic, paletteColor, type MatrixRow } from "./chart-stats";

const newer = {
  graphic: {
    total_leads: 9,
    total_leads_7days: 2,
    total_leads_15days: 5,
    total_leads_30days: 9,
    total_leads_column_graphic: [
      { id: 1, name: "A fazer", cards_count: 5, color: "#111111" },
      { id: 2, name: "Feito", cards_count: 4, color: null },
    ],
    combined_graphic: [
      { pipeline_id: 1, pipeline_name: "A fazer", members: [{ id: 7, name: "Ana Lima", total_tasks: 3 }, { id: 8, name: "Bruno", total_tasks: 1 }] },
      { pipeline_id: 2, pipeline_name: "Feito", members: [{ id: 8, name: "Bruno", total_tasks: 4 }] },
    ],
  },
};

const older = {
  graphic: {
    total_leads: 9,
    combined_graphic: [
      { pipeline_id: 1, pipeline_name: "A fazer", "Ana Lima": 3, Bruno: 1 },
      { pipeline_id: 2, pipeline_name: "Feito", Bruno: 4 },
    ],
  },
};

describe("normaliseGraphic", () => {
  it("reads the newer form: columns, matrix, members sorted by their totals", () => {
    const stats = normaliseGraphic(newer);
    expect(stats).toMatchObject({ total: 9, lastSevenDay: 2, lastFifteenDay: 5, lastThirdDay: 9, totalAssigned: 8 });
    expect(stats.columns).toEqual([
      { id: "1", name: "A fazer", total: 5, color: "#111111" },
      { id: "2", name: "Feito", total: 4, color: null },
    ]);
    expect(stats.memberKeys).toEqual(["7", "8"]);
    expect(stats.members).toEqual([
      { id: "8", name: "Bruno", total: 5 },
      { id: "7", name: "Ana Lima", total: 3 },
    ]);
  });

  it("gives the same members, matrix and ranking for the older form, and builds columns from the rows", () => {
    const stats = normaliseGraphic(older);
    expect(stats.members.map((m) => [m.name, m.total])).toEqual([
      ["Bruno", 5],
      ["Ana Lima", 3],
    ]);
    expect(stats.matrix).toEqual([
      { pipeline_name: "A fazer", counts: { "Ana Lima": 3, Bruno: 1 } },
      { pipeline_name: "Feito", counts: { Bruno: 4 } },
    ]);
    expect(stats.columns).toEqual([
      { id: "1", name: "A fazer", total: 4, color: null },
      { id: "2", name: "Feito", total: 4, color: null },
    ]);
  });

  it("takes the members from the per-person list when no row names anyone, and reads absent numbers as 0", () => {
    const stats = normaliseGraphic({ graphic: { combined_graphic: [], total_members_graphic: [{ id: 3, name: "Caio", leads: 2 }, { name: "Dora", leads: 6 }] } });
    expect(stats.members).toEqual([
      { id: "Dora", name: "Dora", total: 6 },
      { id: "3", name: "Caio", total: 2 },
    ]);
    expect(stats.memberNames).toEqual({ "3": "Caio", Dora: "Dora" });
    expect(stats).toMatchObject({ total: 0, lastSevenDay: 0, totalAssigned: 8, columns: [] });
  });
});

describe("derived values", () => {
  it("cuts long axis labels to 9 characters and an ellipsis", () => {
    expect(axisLabel("Em produção")).toBe("Em produç…");
    expect(axisLabel("Exatamente")).toBe("Exatamente");
  });

  it("repeats the palette from the 13th entry", () => {
    expect(paletteColor(12)).toBe(paletteColor(0));
  });

  it("keeps the first row as the main column on a tie, and none without counts", () => {
    const matrix: MatrixRow[] = [
      { pipeline_name: "A", counts: { x: 2 } },
      { pipeline_name: "B", counts: { x: 2, y: 0 } },
    ];
    expect(mainColumnOf(matrix, "x")).toEqual({ name: "A", count: 2 });
    expect(mainColumnOf(matrix, "y")).toBeNull();
  });

  it.each([
    ["Ana Lima Souza", "AL"],
    ["bruno", "B"],
    ["", "—"],
  ])("initials of %j", (text, expected) => expect(initialsOf(text)).toBe(expected));

  it("counts members from the environment when known, else from the person keys", () => {
    const stats = normaliseGraphic(newer);
    expect(keyNumbers(stats, 5)).toEqual({ total: 9, members: 5, average: 4, activeColumns: 2, columns: 2 });
    expect(keyNumbers(stats, 0).members).toBe(2);
  });

  it.each([
    ["", "", { from: "1970-01-01", to: "2027-03-10" }],
    ["", "2027-02-01", { from: "2027-02-01", to: "2027-02-01" }],
    ["2027-01-05", "", { from: "2027-01-05", to: "2027-01-05" }],
    ["2027-01-05", "2027-02-01", { from: "2027-01-05", to: "2027-02-01" }],
  ])("the period chosen from %j to %j", (from, to, expected) => {
    expect(choosePeriod(from, to, new Date(2027, 2, 10))).toEqual(expected);
  });
});
