import { describe, expect, it } from "vitest";
import { connectionTotals, inviteFailureText, inviteFormSchema, relativeDate, shareToasts } from "./connection-rules";

const failure = (data: unknown) => ({ response: { status: 409, data } });
const t = (key: string, fallback: string) => `${key}:${fallback}`;

describe("the invitation address", () => {
  it.each([
    ["", "Informe um email"],
    ["   ", "Informe um email"],
    ["a@b", "Email inválido"],
    ["a@b.c", "Email inválido"],
    [".ana@empresa.com", "Email inválido"],
    ["ana..souza@empresa.com", "Email inválido"],
    ["ana.@empresa.com", "Email inválido"],
    ["ana@-empresa.com", "Email inválido"],
    ["ana@empresa.c0m", "Email inválido"],
    ["ana souza@empresa.com", "Email inválido"],
    ["ana@empresa.com", null],
    ["o'neil+vendas_1-x@sub.empresa.com.br", null],
    ["ana-@empresa.io", null],
  ])("%j gives %j", (email, message) => {
    const parsed = inviteFormSchema.safeParse({ email });
    expect(parsed.success ? null : parsed.error.issues[0]?.message).toBe(message);
  });
});

describe("the toast of a failed invitation", () => {
  it.each([
    ["the pending text in error, translated", failure({ error: "Já existe um convite pendente para este email" }), "connection_invite_already_pending:Já existe um convite pendente para este email"],
    ["the pending text in message, translated", failure({ message: "Já existe um convite pendente para este email" }), "connection_invite_already_pending:Já existe um convite pendente para este email"],
    ["error before message", failure({ error: "Limite atingido", message: "Outra coisa" }), "Limite atingido"],
    ["another reason unchanged", failure({ message: "Muitas tentativas. Tente novamente mais tarde." }), "Muitas tentativas. Tente novamente mais tarde."],
    ["no reason", failure({}), "connection_invite_send_error:Erro ao enviar convite"],
    ["no answer", new Error("Network Error"), "connection_invite_send_error:Erro ao enviar convite"],
  ])("%s", (_name, thrown, text) => {
    expect(inviteFailureText(thrown, t)).toBe(text);
  });
});

describe("the toasts after sharing", () => {
  const ids = (n: number) => Array.from({ length: n }, (_, i) => i + 1);
  it.each([
    [1, 0, 0, [["success", "1 membro compartilhado com sucesso."]]],
    [2, 0, 0, [["success", "2 membros compartilhados com sucesso."]]],
    [0, 1, 0, [["info", "1 membro já estava compartilhado(s)."]]],
    [0, 3, 2, [["info", "3 membros já estavam compartilhado(s)."], ["warning", "2 membro(s) inválido(s) ignorado(s)."]]],
    [1, 1, 1, [["success", "1 membro compartilhado com sucesso."], ["info", "1 membro já estava compartilhado(s)."], ["warning", "1 membro(s) inválido(s) ignorado(s)."]]],
    [0, 0, 0, []],
  ])("n=%i r=%i k=%i", (n, r, k, expected) => {
    const toasts = shareToasts({ shared_user_ids: ids(n), already_shared: ids(r), invalid_user_ids: ids(k) });
    expect(toasts.map((toast) => [toast.kind, toast.text])).toEqual(expected);
  });
});

describe("the page's derived values", () => {
  it("sums the counts over the connections", () => {
    const c = (byUs: number, byThem: number) => ({ uuid: "x", partner_enterprise: null, shared_users_count: { by_us: byUs, by_them: byThem } });
    expect(connectionTotals([c(1, 2), c(0, 3)])).toEqual({ connections: 2, shared: 1, received: 5 });
    expect(connectionTotals([])).toEqual({ connections: 0, shared: 0, received: 0 });
  });

  it.each([
    ["pt-BR", "2026-12-16 12:00:00", "há 2 dias"],
    ["pt-BR", "2026-12-23 12:00:00", "em 5 dias"],
    ["pt", "2026-12-16 12:00:00", "2 days ago"],
    ["en", "2026-12-23 12:00:00", "in 5 days"],
  ])("tells a moment relative to now in %s", (language, stamp, text) => {
    expect(relativeDate(stamp, language, new Date("2026-12-18T12:00:00Z"))).toBe(text);
  });
});
