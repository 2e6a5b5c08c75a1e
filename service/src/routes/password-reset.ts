import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { meetsPasswordPolicy, PASSWORD_RULE_TEXT } from "../auth/password-policy.js";
import { CODE_LETTERS, hashPassword, randomCode } from "../crypto.js";
import { formatDate } from "../dates.js";
import { gone, notFound } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { findCode, issueCode, markUsed, type CodeCheck } from "../models/codes.js";
import { endOtherSessions } from "../models/tokens.js";
import { deletionState, setPasswordHash, userByEmail } from "../models/users.js";
import { fieldErrors, normalizeEmail, wire } from "../wire.js";

const RESET_TTL_SECONDS = 30 * 60;

const ResetRequest = z.object({ email: z.string().max(254).default(""), lang: z.string().max(10).optional() });
const ResetCode = z.object({ token_reset_password: z.string().trim().max(64).default("") });
const NewPassword = ResetCode.extend({ password: wire.raw(256).default("") });

export const passwordResetRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter, mail } = app.services;

  // The reset code arrives alone (no e-mail), so guessing is limited per client address.
  const lookup = (request: FastifyRequest, code: string): Extract<CodeCheck, { result: "ok" }> => {
    const guess: [typeof LIMITS.codeGuess, string] = [LIMITS.codeGuess, request.ip];
    limiter.check(guess);
    const found = code ? findCode(db, clock.now(), ["password_reset"], code) : ({ result: "invalid" } as const);
    if (found.result === "ok") return found;
    limiter.record(guess);
    if (found.result === "expired") throw gone("Código expirado. Solicite um novo.");
    throw notFound("Código inválido.");
  };

  // Always the same answer, so the page cannot tell whether the account exists.
  app.post<{ Body: z.infer<typeof ResetRequest> }>(
    "/auth/reset-password",
    { config: { access: "public", body: ResetRequest } },
    async (request) => {
      const email = normalizeEmail(request.body.email);
      limiter.take([LIMITS.sendToAddress, email], [LIMITS.sendFromClient, request.ip]);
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
    },
  );

  app.post<{ Body: z.infer<typeof ResetCode> }>(
    "/auth/reset-password/validate",
    { config: { access: "public", body: ResetCode } },
    async (request) => {
      lookup(request, request.body.token_reset_password);
      return { message: "Código válido." };
    },
  );

  app.post<{ Body: z.infer<typeof NewPassword> }>(
    "/auth/change-password",
    { config: { access: "public", body: NewPassword } },
    async (request) => {
      const found = lookup(request, request.body.token_reset_password);
      // The same rule as sign-up: a reset must not weaken the account.
      const { password } = request.body;
      if (!meetsPasswordPolicy(password)) throw fieldErrors({ password: PASSWORD_RULE_TEXT });
      const hash = await hashPassword(password);
      const now = clock.now();
      const userId = found.row.user_id;
      const seq = db.transaction(() => {
        markUsed(db, now, found.row.id);
        setPasswordHash(db, userId, hash, formatDate(now));
        // A new password ends every session signed in with the old one.
        endOtherSessions(db, userId);
        return app.services.recordChange("users", userId, "update", { password_set: true });
      })();
      return { message: "Senha alterada com sucesso.", seq };
    },
  );
};
