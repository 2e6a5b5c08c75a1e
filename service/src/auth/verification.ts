import type { Services } from "../services.js";
import type { UserRow } from "../models/users.js";
import { DIGITS, randomCode, randomToken } from "../crypto.js";
import { issueCode } from "../models/codes.js";

const CODE_TTL_SECONDS = 30 * 60;
const LINK_TTL_SECONDS = 24 * 3600;

/**
 * Sends the activation codes of an unverified account: one by e-mail (with a
 * sign-in link) and, when the account has a phone, one by WhatsApp. Either
 * code confirms the account; each new sending retires the earlier codes.
 */
export function sendVerification(services: Services, user: UserRow, what: "email" | "phone" | "both" = "both"): void {
  const { db, clock, mail } = services;
  const now = clock.now();
  if (what !== "phone") {
    const code = randomCode(6, DIGITS);
    const token = randomToken(32);
    issueCode(db, now, "email_verify", user.id, code, CODE_TTL_SECONDS);
    issueCode(db, now, "login_link", user.id, token, LINK_TTL_SECONDS);
    const link = `${services.publicOrigin}/email-verified?token=${token}`;
    mail.send({
      channel: "email",
      to: user.email,
      kind: "email_verification",
      subject: "Confirme seu e-mail",
      text: `Seu código de ativação é ${code}. Ou confirme pelo link ${link}`,
      code,
      link,
    });
  }
  if (what !== "email" && user.phone) {
    const code = randomCode(6, DIGITS);
    issueCode(db, now, "phone_verify", user.id, code, CODE_TTL_SECONDS);
    mail.send({
      channel: "whatsapp",
      to: user.phone,
      kind: "phone_verification",
      subject: "Código de ativação Vorn",
      text: `Seu código de ativação Vorn é ${code}.`,
      code,
    });
  }
}
