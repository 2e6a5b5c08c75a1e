import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { findCode, issueCode, markUsed, type CodeCheck } from "../auth/codes.js";
import { meetsPasswordPolicy, PASSWORD_RULE_TEXT } from "../auth/password-policy.js";
import { CODE_LETTERS, hashPassword, randomCode } from "../crypto.js";
import { formatDate } from "../dates.js";
import { gone, invalid, notFound, tooMany } from "../errors.js";
import { deletionState, userByEmail } from "../models/users.js";
import { asObject, optText, rawText } from "../wire.js";

const RESET_TTL_SECONDS = 30 * 60;

export const passwordResetRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter, mail } = app.services;

  // The reset code arrives alone (no e-mail), so guessing is limited per client address.
  const lookup = (request: FastifyRequest): Extract<CodeCheck, { result: "ok" }> => {
    const key = `reset:${request.ip}`;
    if (limiter.blocked(key)) throw tooMany("Muitas tentativas. Tente novamente mais tarde.");
    const code = optText(asObject(request.body), "token_reset_password") ?? "";
    const found = code ? findCode(db, clock.now(), ["password_reset"], code) : ({ result: "invalid" } as const);
    if (found.result === "ok") return found;
    limiter.fail(key);
    if (found.result === "expired") throw gone("Código expirado. Solicite um novo.");
    throw notFound("Código inválido.");
  };

  // Always the same answer, so the page cannot tell whether the account exists.
  app.post("/auth/reset-password", async (request) => {
    const email = optText(asObject(request.body), "email") ?? "";
    const user = email ? userByEmail(db, email) : undefined;
    const now = clock.now();
    if (user && deletionState(user, now).state === "active") {
      const code = randomCode(6, CODE_LETTERS);
      issueCode(db, now, "password_reset", user.id, code, RESET_TTL_SECONDS);
      const link = `${app.services.publicOrigin}/reset-password?token=${code}`;
      mail.send({
        channel: "email",
        to: user.email,
        kind: "password_reset",
        subject: "Redefinição de senha",
        text: `Seu código para redefinir a senha é ${code}. Ou abra ${link}. Ele vale por 30 minutos.`,
        code,
        link,
      });
    }
    return { message: "Se o e-mail estiver cadastrado, enviaremos um código." };
  });

  app.post("/auth/reset-password/validate", async (request) => {
    lookup(request);
    return { message: "Código válido." };
  });

  app.post("/auth/change-password", async (request) => {
    const password = rawText(asObject(request.body), "password") ?? "";
    const found = lookup(request);
    // The same rule as sign-up: a reset must not weaken the account.
    if (!meetsPasswordPolicy(password)) throw invalid({ password: PASSWORD_RULE_TEXT });
    const hash = await hashPassword(password);
    const now = clock.now();
    const userId = found.row.user_id;
    const seq = db.transaction(() => {
      markUsed(db, now, found.row.id);
      db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?").run(hash, formatDate(now), userId);
      // A new password ends every session signed in with the old one.
      db.prepare("DELETE FROM auth_tokens WHERE user_id = ?").run(userId);
      return app.services.recordChange("users", userId, "update", { password_set: true });
    })();
    return { message: "Senha alterada com sucesso.", seq };
  });
};
