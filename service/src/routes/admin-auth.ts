import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { checkPassword } from "../crypto.js";
import { forbidden, unauthorized } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { endStaffToken, issueStaffToken } from "../models/staff-tokens.js";
import { deletionState, isStaff, userByEmail, type UserRow } from "../models/users.js";
import { isEmail, normalizeEmail, wire } from "../wire.js";

const WRONG_CREDENTIALS = "Credenciais inválidas.";
export const STAFF_ONLY = "Acesso restrito a administradores.";

const StaffSignIn = z.object({ email: z.string().max(254).default(""), password: wire.raw().default("") });

/** What the back office reads of its staff member: the names and what the avatar draws. */
const staffUser = (user: UserRow) => ({
  id: user.id,
  uuid: user.uuid,
  name: user.name,
  email: user.email,
  color: user.color,
  profile_picture: user.profile_photo_path,
});

export const adminAuthRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter } = app.services;

  // The back office's own sign-in: staff accounts only, with a token of its own kind.
  app.post<{ Body: z.infer<typeof StaffSignIn> }>("/admin/auth/login", { config: { access: "public", body: StaffSignIn } }, async (request) => {
    const email = normalizeEmail(request.body.email);
    const account: [typeof LIMITS.signInAccount, string] = [LIMITS.signInAccount, email];
    const client: [typeof LIMITS.signInClient, string] = [LIMITS.signInClient, request.ip];
    limiter.check(account, client);
    const user = isEmail(email) ? userByEmail(db, email) : undefined;
    const matches = await checkPassword(request.body.password, user?.password_hash ?? null);
    if (!user || !matches || deletionState(user, clock.now()).state !== "active") {
      limiter.record(account, client);
      throw unauthorized(WRONG_CREDENTIALS);
    }
    limiter.forget(LIMITS.signInAccount, email);
    if (!isStaff(db, user.id)) throw forbidden(STAFF_ONLY);
    const { token, expiresAt } = issueStaffToken(db, clock.now(), user.id);
    return { token, expires_at: expiresAt.toISOString(), user: staffUser(user) };
  });

  app.post("/admin/auth/logout", { config: { access: "staff" } }, async (request) => {
    endStaffToken(db, authOf(request).token.id);
    return { message: "Sessão encerrada." };
  });

  app.get("/admin/auth/me", { config: { access: "staff" } }, async (request) => ({ user: staffUser(authOf(request).user) }));
};
