import type { FastifyPluginAsync } from "fastify";
import { checkUserCode } from "../auth/codes.js";
import { authOf, requireAuth } from "../auth/guards.js";
import { sendVerification } from "../auth/verification.js";
import { formatDate } from "../dates.js";
import { HttpError } from "../errors.js";
import { toWireUser, userById } from "../models/users.js";
import { asObject, optText } from "../wire.js";

export const verificationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.post("/email/verification-notification", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    if (user.email_verified_at) return { message: "E-mail já verificado." };
    sendVerification(app.services, user);
    return { message: "Novo código enviado." };
  });

  // Either the e-mail code or the WhatsApp code confirms the account.
  app.post("/email/verify-code", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    const code = (optText(asObject(request.body), "code") ?? "").replace(/\D/g, "");
    const now = clock.now();
    const viaEmail = checkUserCode(db, now, "email_verify", user.id, code, true);
    const viaPhone = viaEmail.result === "ok" ? viaEmail : checkUserCode(db, now, "phone_verify", user.id, code, true);
    if (viaPhone.result !== "ok") {
      const results = [viaEmail.result, viaPhone.result];
      const [status, text]: [number, string] = results.includes("locked")
        ? [429, "Muitas tentativas. Solicite um novo código."]
        : results.includes("expired")
          ? [410, "Código expirado. Solicite um novo."]
          : [422, "Código inválido. Verifique e tente novamente."];
      throw new HttpError(status, text, { error: text });
    }
    const verifiedVia = viaEmail.result === "ok" ? "email" : "phone";
    const stamp = formatDate(now);
    const seq = db.transaction(() => {
      db.prepare(
        `UPDATE users SET email_verified_at = COALESCE(email_verified_at, ?),
           phone_verified_at = CASE WHEN ? = 'phone' THEN ? ELSE phone_verified_at END, updated_at = ? WHERE id = ?`,
      ).run(stamp, verifiedVia, stamp, stamp, user.id);
      db.prepare(
        `UPDATE one_time_codes SET used_at = ? WHERE user_id = ? AND used_at IS NULL
           AND purpose IN ('email_verify', 'phone_verify', 'login_link')`,
      ).run(stamp, user.id);
      return app.services.recordChange("users", user.id, "update", { email_verified_at: stamp });
    })();
    const fresh = userById(db, user.id) ?? user;
    return { message: "Conta verificada.", user: toWireUser(db, fresh), verified_via: verifiedVia, seq };
  });
};
