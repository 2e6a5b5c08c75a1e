import { AxiosError, AxiosHeaders, CanceledError, type AxiosResponse } from "axios";
import { describe, expect, it } from "vitest";
import {
  ApiError,
  apiErrorData,
  apiErrorRequest,
  apiErrorStatus,
  isCallFailure,
  isCancelledCall,
  isUnanswered,
  toApiError,
  withApiErrors,
  type ToApiErrorOptions,
} from "./api-error";
import { nextCursor, nextPageNumber } from "./pages";

function answered(status: number, data: unknown, message = `Request failed with status code ${status}`) {
  const config = { headers: new AxiosHeaders() };
  const response = { status, data, statusText: "", headers: {}, config } as AxiosResponse;
  return new AxiosError(message, "ERR_BAD_RESPONSE", config, {}, response);
}

describe("toApiError", () => {
  const cases: Array<{
    name: string;
    failure: unknown;
    options?: ToApiErrorOptions;
    expected: Partial<Record<"status" | "message" | "errors" | "error", unknown>>;
  }> = [
    {
      name: "500 without a body message: transport text",
      failure: answered(500, {}),
      expected: { status: 500, message: "Request failed with status code 500" },
    },
    {
      name: "body message wins whatever the status",
      failure: answered(422, { message: "Nome obrigatório", errors: { name: ["obrigatório"] } }),
      expected: { status: 422, message: "Nome obrigatório", errors: { name: ["obrigatório"] } },
    },
    {
      name: "no answer (network): status 500 and the transport text",
      failure: new AxiosError("Network Error", "ERR_NETWORK"),
      expected: { status: 500, message: "Network Error" },
    },
    {
      name: "a plain error keeps its message",
      failure: new Error("boom"),
      expected: { status: 500, message: "boom" },
    },
    {
      name: "nothing usable: the default",
      failure: {},
      expected: { status: 500, message: "Erro desconhecido" },
    },
    {
      name: "a service's own default",
      failure: {},
      options: { fallbackMessage: "Erro desconhecido ao buscar mensagens" },
      expected: { message: "Erro desconhecido ao buscar mensagens" },
    },
    {
      name: "sign-up form carries error",
      failure: answered(409, { message: "Já existe", error: { fields: [{ field: "email", error: "taken" }] } }),
      options: { form: "error" },
      expected: { status: 409, error: { fields: [{ field: "email", error: "taken" }] }, errors: undefined },
    },
    {
      name: "templates form falls back from errors to error",
      failure: answered(400, { message: "x", error: "limit" }),
      options: { form: "errors-or-error" },
      expected: { errors: "limit" },
    },
    {
      name: "plain form carries neither",
      failure: answered(400, { message: "x", errors: { a: ["b"] }, error: "c" }),
      options: { form: "plain" },
      expected: { errors: undefined, error: undefined },
    },
    {
      name: "social form takes the provider message first",
      failure: answered(403, { message: "generic", errors: { provider: ["Conta Google já vinculada"] }, error: "linked" }),
      options: { form: "social" },
      expected: { status: 403, message: "Conta Google já vinculada", error: "linked" },
    },
  ];

  it.each(cases)("$name", ({ failure, options, expected }) => {
    const error = toApiError(failure, options);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject(expected);
    for (const [field, value] of Object.entries(expected)) {
      if (value === undefined) expect(error[field as keyof ApiError]).toBeUndefined();
    }
  });

  it("keeps an ApiError that is normalised again, status included", () => {
    const first = toApiError(answered(404, { message: "Não encontrado" }));
    expect(toApiError(first)).toBe(first);
    expect(toApiError(first).status).toBe(404);
  });

  it("social form copies the recovery fields", () => {
    const error = toApiError(answered(403, { can_recover: true, deleted_at: "2026-01-02 10:00:00", email: "a@b.c" }), {
      form: "social",
    });
    expect(error.details).toEqual({ can_recover: true, deleted_at: "2026-01-02 10:00:00", email: "a@b.c" });
  });

  it("wrapping a service passes results and rethrows failures as ApiError", async () => {
    const api = withApiErrors({
      ok: async () => 7,
      fail: async () => {
        throw answered(400, { message: "ruim" });
      },
    });
    await expect(api.ok()).resolves.toBe(7);
    await expect(api.fail()).rejects.toMatchObject({ status: 400, message: "ruim" });
  });
});

describe("reading a failed call", () => {
  const relayed = Object.assign(new Error("refused"), { response: { status: 503, data: { message: "later" } } });
  const cases: Array<{ name: string; failure: unknown; status?: number; data?: unknown; call: boolean; unanswered: boolean; cancelled?: boolean }> = [
    { name: "an answered call", failure: answered(409, { error: "version_conflict" }), status: 409, data: { error: "version_conflict" }, call: true, unanswered: false },
    { name: "a call without an answer", failure: new AxiosError("Network Error", "ERR_NETWORK"), call: true, unanswered: true },
    { name: "a cancelled call", failure: new CanceledError(), call: true, unanswered: true, cancelled: true },
    { name: "an ApiError", failure: new ApiError(403, "Proibido"), status: 403, call: false, unanswered: false },
    { name: "an error with the client's answer shape", failure: relayed, status: 503, data: { message: "later" }, call: false, unanswered: false },
    { name: "an error that is no call's", failure: new TypeError("x is undefined"), call: false, unanswered: false },
    { name: "not an object", failure: "boom", call: false, unanswered: false },
  ];

  it.each(cases)("$name", ({ failure, status, data, call, unanswered, cancelled = false }) => {
    expect(apiErrorStatus(failure)).toBe(status);
    expect(apiErrorData(failure)).toEqual(data);
    expect(isCallFailure(failure)).toBe(call);
    expect(isUnanswered(failure)).toBe(unanswered);
    expect(isCancelledCall(failure)).toBe(cancelled);
  });

  it("names the failed request by method and path only", () => {
    const headers = new AxiosHeaders({ Authorization: "Bearer secret" });
    const failure = new AxiosError("Network Error", "ERR_NETWORK", { headers, method: "post", url: "/enterprise/7" });
    expect(apiErrorRequest(failure)).toEqual({ method: "POST", path: "/enterprise/7" });
    expect(apiErrorRequest(new ApiError(500, "x"))).toBeUndefined();
  });
});

describe("next page of a list", () => {
  it.each([
    [{ current_page: 1, last_page: 3 }, 2],
    [{ current_page: 3, last_page: 3 }, undefined],
  ])("paged list %o gives %s", (page, next) => {
    expect(nextPageNumber(page)).toBe(next);
  });

  it.each([
    [{ has_more: true, next_cursor: "abc" }, "abc"],
    [{ has_more: true, next_cursor: "" }, undefined],
    [{ has_more: true, next_cursor: null }, undefined],
    [{ has_more: false, next_cursor: "abc" }, undefined],
  ])("cursor page %o gives %s", (page, next) => {
    expect(nextCursor(page)).toBe(next);
  });
});
