import type { FastifyPluginAsync } from "fastify";
import { authOf, requireAuth } from "../auth/guards.js";
import { platformOf, appVersionOf, wireSession } from "../auth/session.js";
import { createUserSession } from "../auth/tokens.js";
import { meetsPasswordPolicy, PASSWORD_RULE_TEXT } from "../auth/password-policy.js";
import { sendVerification } from "../auth/verification.js";
import { randomUUID } from "node:crypto";
import { hashPassword } from "../crypto.js";
import { formatDate } from "../dates.js";
import { HttpError, notFound } from "../errors.js";
import { acceptInvitation, invitationByUuid, openInvitation, type InvitationRow } from "../models/invitations.js";
import { toWireUser, userByEmail, userById } from "../models/users.js";
import { asObject, isE164, isEmail, isUuid, normalizeEmail, optText, rawText } from "../wire.js";

const AVATAR_COLORS = ["#7c3aed", "#2563eb", "#0891b2", "#16a34a", "#ca8a04", "#ea580c", "#db2777", "#4f46e5"];

/** A sign-up refusal in the form the sign-up pages read: field errors under `error.fields` (and `errors`). */
function fieldErrors(fields: Record<string, string>): HttpError {
  const list = Object.entries(fields).map(([field, error]) => ({ field, error }));
  return new HttpError(422, list[0]?.error ?? "Dados inválidos.", {
    error: { fields: list },
    errors: Object.fromEntries(list.map((f) => [f.field, [f.error]])),
  });
}

/** A refusal the verification page reads from `error`. */
function pageError(status: number, text: string): HttpError {
  return new HttpError(status, text, { error: text });
}

export const userRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  // Sign-up: the self-service form (with phone) and the invitation form (invitation uuid in `token`).
  app.post("/user", async (request, reply) => {
    const body = asObject(request.body);
    const name = optText(body, "name") ?? "";
    const email = normalizeEmail(optText(body, "email") ?? "");
    const phone = optText(body, "phone") ?? "";
    const password = rawText(body, "password") ?? "";
    const token = optText(body, "token");
    const language = (optText(body, "lang") ?? "").toLowerCase().startsWith("en") ? "en" : "pt-BR";

    const problems: Record<string, string> = {};
    if (!name) problems.name = "Nome é obrigatório.";
    if (name.length > 120) problems.name = "Nome muito longo.";
    if (!isEmail(email)) problems.email = "Digite um e-mail válido.";
    if (phone && !isE164(phone)) problems.phone = "Telefone inválido.";
    if (!meetsPasswordPolicy(password)) problems.password = PASSWORD_RULE_TEXT;
    if (Object.keys(problems).length) throw fieldErrors(problems);

    // A uuid token names an invitation; any other token (a referral code) is not ours to check.
    let invitation: InvitationRow | undefined;
    if (token && isUuid(token) && invitationByUuid(db, token)) {
      invitation = openInvitation(db, clock.now(), token).invitation;
      if (invitation.email !== email) throw fieldErrors({ email: "Este convite foi enviado para outro e-mail." });
    }

    const existing = userByEmail(db, email);
    if (existing) {
      if (!invitation) throw fieldErrors({ email: "O email informado já está em uso." });
      // The invitation reached this address: it joins the existing account to the company.
      const { seq } = acceptInvitation(app.services, invitation.uuid, existing);
      return { message: "Esta conta já existe e foi adicionada à empresa.", account_existed: true, seq };
    }

    const hash = await hashPassword(password);
    const now = clock.now();
    const stamp = formatDate(now);
    const { userId, seq } = db.transaction(() => {
      const color = AVATAR_COLORS[Math.floor(Math.random() * AVATAR_COLORS.length)] ?? null;
      const info = db
        .prepare(
          `INSERT INTO users (uuid, name, email, password_hash, phone, email_verified_at, color, language, created_at, updated_at)
           VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
        )
        // The invitation link was mailed to this address, which proves it.
        .run(randomUUID(), name, email, hash, phone, invitation ? stamp : null, color, language, stamp, stamp);
      const id = Number(info.lastInsertRowid);
      return { userId: id, seq: app.services.recordChange("users", id, "create", { id, email }) };
    })();
    let user = userById(db, userId);
    if (!user) throw new Error("user vanished after insert");
    if (invitation) {
      acceptInvitation(app.services, invitation.uuid, user);
      db.prepare("UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ? WHERE id = ?").run(
        invitation.enterprise_id,
        invitation.enterprise_id,
        userId,
      );
      user = userById(db, userId) ?? user;
    } else {
      sendVerification(app.services, user);
    }
    const wire = toWireUser(db, user);
    return reply.code(201).send({ message: "Conta criada.", data: wire, user: wire, seq });
  });

  // A user record: one's own, or of someone sharing a company.
  app.get<{ Params: { id: string } }>("/user/:id", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    const id = Number(request.params.id);
    const target = Number.isInteger(id) ? userById(db, id) : undefined;
    const shares =
      target &&
      (target.id === user.id ||
        db
          .prepare(
            `SELECT 1 FROM enterprise_members a JOIN enterprise_members b ON a.enterprise_id = b.enterprise_id
             JOIN enterprises e ON e.id = a.enterprise_id
             WHERE a.user_id = ? AND b.user_id = ? AND e.deleted_at IS NULL`,
          )
          .get(user.id, target.id) !== undefined);
    if (!target || !shares) throw notFound("Usuário não encontrado.");
    const wire = toWireUser(db, target);
    return { user: wire, data: wire };
  });

  // A new address to confirm: the account becomes unverified and a new code goes there.
  app.put("/user/email", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    const email = normalizeEmail(optText(asObject(request.body), "email") ?? "");
    if (!isEmail(email)) throw pageError(422, "Digite um e-mail válido.");
    if (email === user.email) return { message: "E-mail mantido.", user: toWireUser(db, user) };
    if (userByEmail(db, email)) throw pageError(422, "O email informado já está em uso.");
    const stamp = formatDate(clock.now());
    const seq = db.transaction(() => {
      db.prepare("UPDATE users SET email = ?, email_verified_at = NULL, updated_at = ? WHERE id = ?").run(email, stamp, user.id);
      return app.services.recordChange("users", user.id, "update", { email });
    })();
    const fresh = userById(db, user.id) ?? user;
    sendVerification(app.services, fresh, "email");
    return { message: "E-mail atualizado.", user: toWireUser(db, fresh), seq };
  });

  app.put("/user/phone", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    const phone = optText(asObject(request.body), "phone") ?? "";
    if (!isE164(phone)) throw pageError(422, "Telefone inválido.");
    if (phone === user.phone) return { message: "Telefone mantido.", user: toWireUser(db, user) };
    const stamp = formatDate(clock.now());
    const seq = db.transaction(() => {
      db.prepare("UPDATE users SET phone = ?, phone_verified_at = NULL, updated_at = ? WHERE id = ?").run(phone, stamp, user.id);
      return app.services.recordChange("users", user.id, "update", { phone });
    })();
    const fresh = userById(db, user.id) ?? user;
    sendVerification(app.services, fresh, "phone");
    return { message: "Telefone atualizado.", user: toWireUser(db, fresh), seq };
  });

  // The UserSession of this sign-in (the bearer token's), or 404 when it has none yet.
  app.get("/user-session", { preHandler: requireAuth }, async (request) => {
    const { token } = authOf(request);
    const session =
      token.user_session_id === null
        ? undefined
        : (db.prepare("SELECT id, platform, created_at FROM user_sessions WHERE id = ?").get(token.user_session_id) as
            | { id: number; platform: string; created_at: string }
            | undefined);
    if (!session) throw notFound("Sessão não encontrada.");
    return { data: wireSession(session) };
  });

  app.post("/user-session", { preHandler: requireAuth }, async (request, reply) => {
    const { user, token } = authOf(request);
    const now = clock.now();
    const platform = platformOf(request);
    const id = db.transaction(() => {
      const sessionId = createUserSession(db, now, user.id, platform, appVersionOf(request));
      db.prepare("UPDATE auth_tokens SET user_session_id = ? WHERE id = ?").run(sessionId, token.id);
      return sessionId;
    })();
    return reply.code(201).send({ data: wireSession({ id, platform, created_at: formatDate(now) }) });
  });
};
