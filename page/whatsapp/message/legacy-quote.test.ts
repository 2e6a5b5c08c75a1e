import { describe, expect, it } from "vitest";
import { parseLegacyQuote } from "./legacy-quote";

describe("legacy quotes", () => {
  it.each([
    ["> *Carla:* Vocês atendem em BH?\nAtendemos sim!", { author: "Carla", excerpt: "Vocês atendem em BH?", body: "Atendemos sim!" }],
    ["> *Você:* ok\nlinha 1\nlinha 2", { author: "Você", excerpt: "ok", body: "linha 1\nlinha 2" }],
    ["> *Carla:* sem corpo", null],
    ["> *Carla:*colado\ncorpo", null],
    ["texto > *Carla:* x\ny", null],
    ["*Carla:* x\ny", null],
  ])("reads %j", (text, quote) => expect(parseLegacyQuote(text)).toEqual(quote));
});
