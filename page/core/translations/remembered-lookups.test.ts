import i18next, { type TFunction } from "i18next";
import { describe, expect, it, vi } from "vitest";
import { rememberLookups } from "./remembered-lookups";

async function translator() {
  const instance = i18next.createInstance();
  await instance.init({
    lng: "pt-BR",
    fallbackLng: "pt-BR",
    resources: { "pt-BR": { translation: { title: "Título", items_one: "{{count}} item", items_other: "{{count}} itens", hello: "Olá, {{name}}" } } },
    interpolation: { escapeValue: false },
  });
  const t = vi.fn(instance.t.bind(instance));
  return { t, remembering: rememberLookups(t as unknown as TFunction) };
}

const call = (t: TFunction, args: unknown[]) => (t as unknown as (...args: unknown[]) => unknown)(...args);

describe("rememberLookups", () => {
  it.each([
    ["a key and its default text", ["title", "Padrão"], "Título"],
    ["a key and its default in options", ["title", { defaultValue: "Padrão" }], "Título"],
    ["a missing key's default", ["missing", "Padrão"], "Padrão"],
  ])("answers %s once from the translator, then from memory", async (_, args, expected) => {
    const { t, remembering } = await translator();
    expect(call(remembering, args)).toBe(expected);
    expect(call(remembering, args)).toBe(expected);
    expect(t).toHaveBeenCalledTimes(1);
  });

  it("keeps the same key with two defaults apart", async () => {
    const { remembering } = await translator();
    expect(remembering("missing", "Um")).toBe("Um");
    expect(remembering("missing", "Dois")).toBe("Dois");
  });

  it.each([
    ["a count", ["items", { count: 2 }], "2 itens", ["items", { count: 1 }], "1 item"],
    ["values beside the default", ["hello", { defaultValue: "Oi", name: "Ana" }], "Olá, Ana", ["hello", { defaultValue: "Oi", name: "Rui" }], "Olá, Rui"],
    ["a bare key", ["title"], "Título", ["title"], "Título"],
  ])("passes a lookup with %s to the translator every time", async (_, first, firstAnswer, second, secondAnswer) => {
    const { t, remembering } = await translator();
    expect(call(remembering, first)).toBe(firstAnswer);
    expect(call(remembering, second)).toBe(secondAnswer);
    expect(t).toHaveBeenCalledTimes(2);
  });
});
