import { describe, expect, it } from "vitest";
import type { Environment } from "./environment";
import { storedViewOption, withViewOption } from "./field-visibility";

const environment = {
  id: 1,
  uuid: "u",
  name: "Produto",
  fields: { native_fields: [{ key: "phone", label: "Telefone", view_option: "BOTH" }], custom_fields: [] },
  fields_by_level: {},
} as unknown as Environment;

describe("a field's place written at a level", () => {
  it.each([
    ["a listed standard field", "phone", 0, "native_fields"],
    ["a custom field not yet listed", "12", 0, "custom_fields"],
    ["a custom field at a subtask level", "12", 1, "custom_fields"],
  ] as const)("%s lands in the list its readers look in", (_name, key, level, list) => {
    const next = withViewOption(environment, key, "CARD", level);
    const fields = level === 0 ? next.fields : next.fields_by_level?.[String(level)];
    expect(fields?.[list]?.find((entry) => entry.key === key)?.view_option).toBe("CARD");
    expect(storedViewOption(next, key, level)).toBe("CARD");
  });
});
