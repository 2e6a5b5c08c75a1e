import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { startSession } from "../auth/session.js";
import { checkPassword } from "../crypto.js";
import { formatDate } from "../dates.js";
import { badRequest, conflict, forbidden, gone, HttpError, unauthorized } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { findCode, markUsed } from "../models/codes.js";
import { acceptedAnswer, acceptInvitation } from "../models/invitations.js";
import { endToken } from "../models/tokens.js";
import {
  deletionState,
  markEmailVerified,
  preferencesOf,
  recoverableRefusal,
  toWireUser,
  userByEmail,
  userById,
} from "../models/users.js";
import { isEmail, normalizeEmail, wire } from "../wire.js";

const WRONG_CREDENTIALS = "E-mail ou senha incorretos.";

const SignIn = z.object({
  email: z.string().max(254).default(""),
  password: wire.raw().default(""),
  invite: z.string().trim().max(64).optional(),
  lang: z.string().max(10).optional(),
});
const Permission = z.object({ enterprise_id: wire.id() });
const ExchangeCode = z.object({ code: z.string().trim().max(256).default("") });

export const authRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter } = app.services;

  // Sign-in with e-mail and password, optionally accepting an invitation on the way.
  app.post<{ Body: z.infer<typeof SignIn> }>("/auth", { config: { access: "public", body: SignIn } }, async (request) => {
    const email = normalizeEmail(request.body.email);
    const { password, invite } = request.body;
    const account: [typeof LIMITS.signInAccount, string] = [LIMITS.signInAccount, email];
    const client: [typeof LIMITS.signInClient, string] = [LIMITS.signInClient, request.ip];
    limiter.check(account, client);
    const user = isEmail(email) ? userByEmail(db, email) : undefined;
    const matches = await checkPassword(password, user?.password_hash ?? null);
    if (user && user.password_hash === null) {
      throw conflict("Essa conta usa login com Google.", { code: "social_login_required" });
    }
    if (!user || !matches) {
      limiter.record(account, client);
      throw unauthorized(WRONG_CREDENTIALS);
    }
    const deletion = deletionState(user, clock.now());
    if (deletion.state === "gone") throw unauthorized(WRONG_CREDENTIALS);
    if (deletion.state === "recoverable") {
      const refusal = recoverableRefusal(user, deletion.daysLeft);
      throw forbidden(refusal.message, refusal);
    }
    limiter.forget(LIMITS.signInAccount, email);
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

  // Ends the session of this token on the service (the page's "Sair da conta").
  app.post("/auth/logout", { config: { access: "user" } }, async (request) => {
    endToken(db, authOf(request).token);
    return { message: "Sessão encerrada." };
  });

  app.get("/auth/me", { config: { access: "user" } }, async (request) => {
    const { user } = authOf(request);
    return {
      ...toWireUser(db, user),
      preferences: preferencesOf(user),
      presence: { status: user.status, away_type: user.away_type, dnd: user.dnd === 1 },
      features: { notif_escalation_enabled: false },
    };
  });

  // The caller's role in one company (numeric id in the query).
  app.get<{ Querystring: z.infer<typeof Permission> }>(
    "/auth/permission",
    {
      config: {
        access: { company: "member", from: (request) => (request.query as z.infer<typeof Permission>).enterprise_id },
        query: Permission,
      },
    },
    async (request) => {
      const { role } = membershipOfRequest(request);
      return { role, role_name: role, permissions: [] };
    },
  );

  // The one-time code of the link in the verification e-mail: signs in and confirms the address.
  app.post<{ Body: z.infer<typeof ExchangeCode> }>(
    "/auth/exchange-code",
    { config: { access: "public", body: ExchangeCode } },
    async (request) => {
      const guess: [typeof LIMITS.codeGuess, string] = [LIMITS.codeGuess, request.ip];
      limiter.check(guess);
      const now = clock.now();
      const { code } = request.body;
      const found = code ? findCode(db, now, ["login_link"], code) : ({ result: "invalid" } as const);
      if (found.result !== "ok") {
        limiter.record(guess);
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
        markEmailVerified(db, user.id, formatDate(now));
        return app.services.recordChange("users", user.id, "update", { email_verified_at: formatDate(now) });
      })();
      return { ...startSession(app.services, request, userById(db, user.id) ?? user), ...(seq ? { seq } : {}) };
    },
  );
};
