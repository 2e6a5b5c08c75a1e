import type { FastifyPluginAsync } from "fastify";
import { authOf, checkMembership, requireAuth } from "../auth/guards.js";
import { findCode, markUsed } from "../auth/codes.js";
import { startSession } from "../auth/session.js";
import { verifyPassword } from "../crypto.js";
import { formatDate } from "../dates.js";
import { badRequest, conflict, forbidden, gone, HttpError, tooMany, unauthorized } from "../errors.js";
import { acceptedAnswer, acceptInvitation } from "../models/invitations.js";
import { deletionState, preferencesOf, recoverableRefusal, toWireUser, userByEmail, userById } from "../models/users.js";
import { asObject, optInt, optText, rawText } from "../wire.js";

const WRONG_CREDENTIALS = "E-mail ou senha incorretos.";

export const authRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter } = app.services;

  // Sign-in with e-mail and password, optionally accepting an invitation on the way.
  app.post("/auth", async (request) => {
    const body = asObject(request.body);
    const email = optText(body, "email") ?? "";
    const password = rawText(body, "password") ?? "";
    const invite = optText(body, "invite");
    const user = email ? userByEmail(db, email) : undefined;
    if (!user) throw unauthorized(WRONG_CREDENTIALS);
    if (user.password_hash === null) {
      throw conflict("Essa conta usa login com Google.", { code: "social_login_required" });
    }
    if (!(await verifyPassword(password, user.password_hash))) throw unauthorized(WRONG_CREDENTIALS);
    const deletion = deletionState(user, clock.now());
    if (deletion.state === "gone") throw unauthorized(WRONG_CREDENTIALS);
    if (deletion.state === "recoverable") {
      const refusal = recoverableRefusal(user, deletion.daysLeft);
      throw forbidden(refusal.message, refusal);
    }
    let invited = {};
    if (invite) {
      try {
        invited = acceptedAnswer(acceptInvitation(app.services, invite, user).enterprise);
      } catch (error) {
        // A stale or foreign invitation does not stop the sign-in itself.
        if (!(error instanceof HttpError)) throw error;
      }
    }
    return { ...startSession(app.services, request, userById(db, user.id) ?? user), ...invited };
  });

  app.get("/auth/me", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    return {
      ...toWireUser(db, user),
      preferences: preferencesOf(user),
      presence: { status: user.status, away_type: user.away_type, dnd: user.dnd === 1 },
      features: { notif_escalation_enabled: false },
    };
  });

  // The caller's role in one company (numeric id in the query).
  app.get("/auth/permission", { preHandler: requireAuth }, async (request) => {
    const id = optInt(asObject(request.query), "enterprise_id");
    if (id === undefined) throw badRequest("Parâmetro enterprise_id ausente.");
    const { role } = checkMembership(request, id);
    return { role, role_name: role, permissions: [] };
  });

  // The one-time code of the link in the verification e-mail: signs in and confirms the address.
  app.post("/auth/exchange-code", async (request) => {
    const code = optText(asObject(request.body), "code") ?? "";
    const key = `exchange:${request.ip}`;
    if (limiter.blocked(key)) throw tooMany("Muitas tentativas. Tente novamente mais tarde.");
    const now = clock.now();
    const found = code ? findCode(db, now, ["login_link"], code) : ({ result: "invalid" } as const);
    if (found.result !== "ok") {
      limiter.fail(key);
      if (found.result === "expired") throw gone("Este link expirou.", { error: "expired_code" });
      throw badRequest("Link inválido ou já utilizado.", { error: "invalid_code" });
    }
    const user = userById(db, found.row.user_id);
    if (!user || deletionState(user, now).state !== "active") {
      throw badRequest("Link inválido ou já utilizado.", { error: "invalid_code" });
    }
    const seq = db.transaction(() => {
      markUsed(db, now, found.row.id);
      if (user.email_verified_at) return undefined;
      db.prepare("UPDATE users SET email_verified_at = ?, updated_at = ? WHERE id = ?").run(formatDate(now), formatDate(now), user.id);
      return app.services.recordChange("users", user.id, "update", { email_verified_at: formatDate(now) });
    })();
    return { ...startSession(app.services, request, userById(db, user.id) ?? user), ...(seq ? { seq } : {}) };
  });
};
