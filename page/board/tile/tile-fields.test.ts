import { afterEach, describe, expect, it } from "vitest";
import { testEnvironment } from "./test-kit";
import { tilePartsShown } from "./tile-fields";

afterEach(() => localStorage.clear());

const ALL_SHOWN = { description: true, createdAt: true, concludedAt: true, priority: true, labels: true, responsible: true, dueDate: true };

describe("tilePartsShown", () => {
  it.each([
    ["every part, by default", () => testEnvironment(), undefined, ALL_SHOWN],
    ["no environment: every part", () => null, undefined, ALL_SHOWN],
    [
      "not a part the environment keeps to the details, whatever the map says",
      () => testEnvironment({ fields: { native_fields: [{ key: "labels", label: "Etiquetas", view_option: "DETAIL" }], custom_fields: [] } }),
      { labels: true },
      { ...ALL_SHOWN, labels: false },
    ],
    ["not a part the user's map hides", () => testEnvironment(), { priority: false, due_date: false }, { ...ALL_SHOWN, priority: false, dueDate: false }],
  ])("shows %s", (_, environment, map, expected) => {
    expect(tilePartsShown(environment(), map)).toEqual(expected);
  });

  it("reads the legacy stored key for a part the map leaves out, once per environment and map", () => {
    localStorage.setItem("visibilityy_7_priority", "hidden");
    const environment = testEnvironment();
    const map = { description: true };
    const shown = tilePartsShown(environment, map);
    expect(shown.priority).toBe(false);
    expect(tilePartsShown(environment, map)).toBe(shown);
    expect(tilePartsShown(environment, { priority: true }).priority).toBe(true);
    expect(tilePartsShown(testEnvironment(), map)).not.toBe(shown);
  });
});
