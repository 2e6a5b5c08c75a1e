import { describe, expect, it } from "vitest";
import { isE164, phoneValueOf } from "../../core/components";
import { passwordProblem } from "../public-frame/password-rule";
import { inviteSignupProblem } from "./invite-signup-rules";
import { serviceFieldErrors, signupRequest, signupSchema } from "./signup-schema";

const t = (_key: string, fallback: string) => fallback;

describe("phone in E.164", () => {
  it.each([
    ["+5511999999999", true],
    ["5511999999999", false],
    ["+0511999999999", false],
    ["+1234567890123456", false],
    ["+12", true],
    ["+1", false],
    ["+55 11 99999-9999", false],
  ])("%s → %s", (phone, valid) => expect(isE164(phone)).toBe(valid));

  it.each([
    [undefined, ""],
    ["", ""],
    ["+", ""],
    ["+55", "+55"],
  ])("the input reports %s as %j", (typed, reported) => expect(phoneValueOf(typed)).toBe(reported));
});

describe("password rule shared by sign-up and reset", () => {
  it.each([
    ["abcdefgh", "no_letter_or_digit"],
    ["12345678", "no_letter_or_digit"],
    ["abcdefg1", null],
    ["abc1", "too_short"],
    ["Abcdef1", "too_short"],
  ])("%s → %s", (password, problem) => expect(passwordProblem(password)).toBe(problem));

  it.each([
    ["abc1", "abc1", "A senha deve ter no mínimo 8 caracteres."],
    ["abcdefgh", "abcdefgh", "A senha deve conter letras e números."],
    ["abcdefg1", "abcdefg2", "Senhas são diferentes."],
    ["abcdefg1", "abcdefg1", null],
  ])("invitation form: %s / %s → %s", (password, confirmation, message) => expect(inviteSignupProblem(password, confirmation, t)).toBe(message));
});

describe("the sign-up form", () => {
  const schema = signupSchema(t);
  const valid = { name: "Ana", email: "ana@e2e.vorn.test", phone: "+5511999999999", password: "abcdefg1", confirmPassword: "abcdefg1", terms: true };
  const messagesOf = (form: Record<string, unknown>) => {
    const result = schema.safeParse(form);
    // The form shows the first message of each field.
    return result.success ? {} : Object.fromEntries(result.error.issues.map((i) => [i.path.join("."), i.message]).reverse());
  };

  it("accepts a complete form", () => expect(messagesOf(valid)).toEqual({}));
  it.each([
    [{ name: " " }, "name", "Nome é obrigatório."],
    [{ email: "ana" }, "email", "Digite um e-mail válido."],
    [{ phone: "" }, "phone", "Informe seu telefone."],
    [{ phone: "5511999999999" }, "phone", "Telefone inválido."],
    [{ password: "abcdefgh", confirmPassword: "abcdefgh" }, "password", "A senha deve ter pelo menos 8 caracteres, com letras e números."],
    [{ confirmPassword: "" }, "confirmPassword", "Por favor confirme sua senha."],
    [{ confirmPassword: "abcdefg2" }, "confirmPassword", "As senhas são diferentes."],
    [{ terms: false }, "terms", "Você deve aceitar os termos e condições"],
  ])("%j shows its message under %s", (change, field, message) => expect(messagesOf({ ...valid, ...change })[field]).toBe(message));

  it("builds the request with the invitation and connection parameters", () => {
    const form = schema.parse(valid);
    expect(signupRequest(form, null, null)).toEqual({ name: "Ana", email: "ana@e2e.vorn.test", phone: "+5511999999999", password: "abcdefg1", token: null });
    expect(signupRequest(form, "ref-1", "conn-9")).toMatchObject({ token: "ref-1", invite_connection_uuid: "conn-9" });
  });

  it("keeps service field errors, marking unknown fields as banner-less", () => {
    expect(serviceFieldErrors({ fields: [{ field: "email", error: "em uso" }, { field: "cpf", error: "x" }, { field: "name" }] })).toEqual([
      { field: "email", error: "em uso" },
      { field: null, error: "x" },
    ]);
    expect(serviceFieldErrors("plain")).toEqual([]);
  });
});
