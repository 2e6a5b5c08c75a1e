import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { sendVerification } from "../auth/verification.js";
import { formatDate } from "../dates.js";
import { HttpError } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { checkUserCode, retireCodes } from "../models/codes.js";
import { markEmailVerified, markPhoneVerified, toWireUser, userById } from "../models/users.js";

const VerifyCode = z.object({ code: z.string().max(64).default("") });

export const verificationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter } = app.services;

  app.post("/email/verification-notification", { config: { access: "user" } }, async (request) => {
    const { user } = authOf(request);
    if (user.email_verified_at) return { message: "E-mail já verificado." };
    limiter.take([LIMITS.sendToAddress, user.email], [LIMITS.sendFromClient, request.ip]);
    sendVerification(app.services, user);
    return { message: "Novo código enviado." };
  });

  // The e-mail code confirms the e-mail, the WhatsApp code the phone; either one activates the account.
  app.post<{ Body: z.infer<typeof VerifyCode> }>(
    "/email/verify-code",
    { config: { access: "user", body: VerifyCode, invalidForm: "error" } },
    async (request) => {
      const { user } = authOf(request);
      const code = request.body.code.replace(/\D/g, "");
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
        if (verifiedVia === "email") {
          markEmailVerified(db, user.id, stamp);
          retireCodes(db, user.id, ["email_verify", "login_link"], stamp);
        } else {
          markPhoneVerified(db, user.id, stamp);
          retireCodes(db, user.id, ["phone_verify"], stamp);
        }
        return app.services.recordChange("users", user.id, "update", { [`${verifiedVia}_verified_at`]: stamp });
      })();
      const fresh = userById(db, user.id) ?? user;
      return { message: "Conta verificada.", user: toWireUser(db, fresh), verified_via: verifiedVia, seq };
    },
  );
};
