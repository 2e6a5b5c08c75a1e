import { describe, expect, it } from "vitest";
import { HttpError } from "../src/errors.js";
import { parseWith, wire } from "../src/wire.js";
import { z } from "zod";

describe("text limits", () => {
  it.each([
    ["a text past its limit", z.object({ description: wire.raw(5) }), { description: "abcdefgh" }, "No máximo 5 caracteres."],
    ["a plain schema's length", z.object({ name: z.string().max(3) }), { name: "abcd" }, "No máximo 3 caracteres."],
    ["a missing field", z.object({ name: z.string() }), {}, "Campo obrigatório."],
    ["a wrong kind", z.object({ count: z.number() }), { count: "x" }, "Valor inválido."],
    ["an unknown choice", z.object({ kind: z.enum(["a", "b"]) }), { kind: "c" }, "Opção inválida."],
  ])("%s is refused in Portuguese", (_, schema, body, text) => {
    let refused: HttpError | undefined;
    try {
      parseWith(schema, body);
    } catch (error) {
      refused = error as HttpError;
    }
    expect(refused?.status).toBe(422);
    expect(refused?.body().errors).toEqual({ [Object.keys(schema.shape)[0]!]: [text] });
  });
});
