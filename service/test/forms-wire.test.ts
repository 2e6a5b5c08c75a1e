import { describe, expect, it } from "vitest";
import { fieldsOf } from "../src/routes/forms-wire.js";

const stored = (fields: unknown) => ({ selected_fields: JSON.stringify(fields) });

describe("a form's stored fields", () => {
  it("are read from each stored text as it stands, the reading of one text shared and frozen", () => {
    const first = fieldsOf(stored({ default: { name: { in_form: true }, email: { in_form: true } }, custom: {}, fields_order: ["email", "name"] }));
    expect(Object.keys(first.campos)).toEqual(["name", "email"]);
    expect(first.order).toEqual(["email", "name"]);
    expect(fieldsOf(stored({ default: { name: { in_form: true }, email: { in_form: true } }, custom: {}, fields_order: ["email", "name"] }))).toBe(first);
    expect(() => ((first.campos as Record<string, unknown>).phone = {})).toThrow(TypeError);
    expect(() => ((first.campos.name as { in_form?: boolean }).in_form = false)).toThrow(TypeError);
    expect(() => (first.order as string[]).push("phone")).toThrow(TypeError);

    const changed = fieldsOf(stored({ default: { name: { in_form: true }, phone: { in_form: true, is_hidden: true } }, custom: {} }));
    expect(changed.campos.phone).toMatchObject({ in_form: true, is_hidden: true });
    expect(changed.campos.email).toBeUndefined();
  });

  it.each([
    ["no stored fields", { selected_fields: null }, ["name"]],
    ["the older list of codes", stored(["NOME", "E-MAIL", "celular"]), ["name", "email", "phone"]],
    ["unreadable text", { selected_fields: "{not json" }, ["name"]],
  ])("from %s", (_, form, keys) => {
    expect(Object.keys(fieldsOf(form).campos)).toEqual(keys);
  });
});
