import { describe, expect, it } from "vitest";
import { httpError } from "./testkit/harness";
import { displayFailureText, outboxFailureText } from "./failureText";
import { ServerSeqTracker } from "./serverSeq";
import { StatusError, isNetworkKind } from "./errors";

describe("outboxFailureText", () => {
  it.each([
    ["field errors before the message", httpError(422, { errors: { title: ["curto"], b: ["x"] }, message: "m" }), "cards", "curto"],
    ["the answer's message", httpError(400, { message: "Não pode." }), "cards", "Não pode."],
    ["403", httpError(403), "cards", "Você não tem permissão para fazer isso."],
    ["404 of a card", httpError(404), "cards", "O card não existe mais."],
    ["404 of a column", httpError(404), "pipelines", "A coluna não existe mais."],
    ["404 of anything else", httpError(404), "uploads", "Isso não existe mais."],
    ["409", httpError(409), "pipelines", "Alguém alterou a coluna ao mesmo tempo."],
    ["422", httpError(422), "cards", "Alguns dados não são válidos."],
    ["429", httpError(429), "cards", "Muitas tentativas seguidas — espera um pouco e tenta de novo."],
    ["5xx", httpError(502), "cards", "O servidor teve um problema. Tenta de novo em instantes."],
    ["an unlisted status", httpError(418), "cards", "Não foi possível concluir a ação."],
    ["a thrown error without answer", new Error("Operação de card desconhecida: x"), "cards", "Não foi possível concluir a ação."],
  ])("%s", (_label, error, entity, text) => {
    expect(outboxFailureText(error, entity)).toBe(text);
  });
});

describe("displayFailureText", () => {
  it.each([
    ["", "Não foi possível concluir a ação."],
    ["O card não existe mais.", "O card não existe mais."],
    ["AxiosError: Request failed with status code 422", "Alguns dados não são válidos."],
    ["Request failed with Status Code 404", "O card não existe mais."],
    ["Error: boom", "Não foi possível concluir a ação."],
    ["   at handler (x.ts:1)", "Não foi possível concluir a ação."],
    ["request failed with status code 418", "Não foi possível concluir a ação."],
  ])("%j", (stored, shown) => {
    expect(displayFailureText(stored, "cards")).toBe(shown);
  });
});

describe("network kind versus refusal", () => {
  it.each([
    ["no answer", httpError(), true],
    ["an HTTP 503 (after its retries)", httpError(503), false],
    ["an HTTP 404", httpError(404), false],
    ["a handler's own 503", new StatusError("Coluna ainda não criada no servidor.", 503), true],
    ["a handler's own 429", new StatusError("x", 429), true],
    ["a handler's own 404", new StatusError("x", 404), false],
    ["a plain error", new Error("x"), false],
  ])("%s", (_label, error, network) => {
    expect(isNetworkKind(error)).toBe(network);
  });
});

describe("server seq tracking", () => {
  it("reads numeric and textual seq, ignores zero, lists and missing ones, and calls observers only above the cursor", () => {
    const tracker = new ServerSeqTracker();
    const heard: number[] = [];
    tracker.onNewer(() => {
      throw new Error("a broken observer");
    });
    tracker.onNewer((seq) => heard.push(seq));
    expect(tracker.observe({ seq: "12" })).toBe(true);
    expect(tracker.observe({ seq: 0 })).toBe(false);
    expect(tracker.observe([{ seq: 40 }])).toBe(false);
    expect(tracker.observe({ card: {} })).toBe(false);
    expect(tracker.clock()).toEqual({ cursorLocal: 0, ultimoSeqVisto: 12, atrasado: true });
    tracker.markApplied(12);
    expect(tracker.observe({ seq: 12 })).toBe(false);
    tracker.markApplied(5); // below the cursor: ignored
    expect(tracker.observe({ seq: 13 })).toBe(true);
    expect(heard).toEqual([12, 13]);
    expect(tracker.clock()).toEqual({ cursorLocal: 12, ultimoSeqVisto: 13, atrasado: true });
  });
});
