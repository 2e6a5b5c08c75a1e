import { z } from "zod";
import { isE164 } from "../../core/components";
import { meetsPasswordRule } from "../public-frame/password-rule";

type Translate = (key: string, fallback: string) => string;

export const SIGNUP_FIELDS = ["name", "email", "phone", "password", "confirmPassword", "terms"] as const;
export type SignupField = (typeof SIGNUP_FIELDS)[number];

/** The self sign-up form's rules, each with the message shown under its field. */
export function signupSchema(t: Translate) {
  return z
    .object({
      name: z.string().trim().min(1, t("error_name_required", "Nome é obrigatório.")),
      email: z.email(t("error_email_invalid", "Digite um e-mail válido.")),
      phone: z
        .string()
        .min(1, t("error_phone_required", "Informe seu telefone."))
        .refine(isE164, t("error_phone_invalid", "Telefone inválido.")),
      password: z
        .string()
        .refine(meetsPasswordRule, t("error_password_requirements", "A senha deve ter pelo menos 8 caracteres, com letras e números.")),
      confirmPassword: z.string().min(1, t("error_confirm_password_required", "Por favor confirme sua senha.")),
      terms: z.boolean().refine((ticked) => ticked, t("error_terms", "Você deve aceitar os termos e condições")),
    })
    .refine((form) => form.password === form.confirmPassword || form.confirmPassword === "", {
      path: ["confirmPassword"],
      message: t("error_different_password", "As senhas são diferentes."),
    });
}

export type SignupForm = z.infer<ReturnType<typeof signupSchema>>;

export interface SignupRequest {
  name: string;
  email: string;
  phone: string;
  password: string;
  token: string | null;
  invite_connection_uuid?: string;
}

/** The body of POST /user from the form and the address's invitation parameters. */
export function signupRequest(form: SignupForm, invite: string | null, inviteConnection: string | null): SignupRequest {
  const body: SignupRequest = {
    name: form.name.trim(),
    email: form.email.trim(),
    phone: form.phone,
    password: form.password,
    token: invite || null,
  };
  if (inviteConnection) body.invite_connection_uuid = inviteConnection;
  return body;
}

/** Field errors the service sent under `error.fields`, keeping only the form's own fields. */
export function serviceFieldErrors(error: unknown): { field: SignupField | null; error: string }[] {
  const fields = (error as { fields?: unknown } | null)?.fields;
  if (!Array.isArray(fields)) return [];
  return fields
    .map((entry) => entry as { field?: unknown; error?: unknown })
    .filter((entry) => typeof entry.error === "string")
    .map((entry) => ({
      field: (SIGNUP_FIELDS as readonly string[]).includes(String(entry.field)) ? (entry.field as SignupField) : null,
      error: entry.error as string,
    }));
}
