import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { authOf, requireAuth } from "../auth/guards.js";
import { startSession } from "../auth/session.js";
import { formatDate } from "../dates.js";
import { forbidden, HttpError, notFound } from "../errors.js";
import { redeemAuthorizationCode, type Identity } from "../idp/google.js";
import { deletionState, recoverableRefusal, toWireUser, userByEmail, userById, type UserRow } from "../models/users.js";
import { asObject, optText } from "../wire.js";

/** A provider refusal in the form the Google pages read: the text first in `errors.provider`. */
const providerError = (status: number, text: string) => new HttpError(status, text, { errors: { provider: [text] } });

export const socialRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  const checkProvider = (request: FastifyRequest<{ Params: { provider: string } }>) => {
    if (request.params.provider !== "google") throw notFound("Provedor não suportado.");
  };

  /** Redeems the authorisation code the page got back from the identity provider (PKCE checked there). */
  const exchange = (request: FastifyRequest): Identity => {
    const body = asObject(request.body);
    const result = redeemAuthorizationCode(db, clock.now(), {
      code: optText(body, "code") ?? "",
      clientId: optText(body, "client_id") ?? "",
      redirectUri: optText(body, "redirect_uri") ?? "",
      codeVerifier: optText(body, "code_verifier") ?? "",
    });
    if (!result.ok) throw providerError(422, "Não foi possível confirmar o login com o Google.");
    return result.identity;
  };

  // Sign-in with Google: the linked account, else the account of the same e-mail (Google confirmed it), else a new one.
  app.post("/auth/social/google", async (request) => {
    const identity = exchange(request);
    const now = clock.now();
    const stamp = formatDate(now);
    let user =
      (db.prepare("SELECT * FROM users WHERE google_sub = ?").get(identity.subject) as UserRow | undefined) ??
      userByEmail(db, identity.email);
    let seq: number | undefined;
    if (user) {
      const deletion = deletionState(user, now);
      if (deletion.state === "gone") throw providerError(403, "Esta conta foi excluída.");
      if (deletion.state === "recoverable") {
        const refusal = recoverableRefusal(user, deletion.daysLeft);
        throw forbidden(refusal.message, refusal);
      }
      if (user.google_sub !== identity.subject || !user.email_verified_at) {
        const id = user.id;
        seq = db.transaction(() => {
          db.prepare(
            "UPDATE users SET google_sub = ?, email_verified_at = COALESCE(email_verified_at, ?), updated_at = ? WHERE id = ?",
          ).run(identity.subject, stamp, stamp, id);
          return app.services.recordChange("users", id, "update", { social_providers: ["google"] });
        })();
      }
    } else {
      seq = db.transaction(() => {
        const id = Number(
          db
            .prepare(
              `INSERT INTO users (uuid, name, email, password_hash, google_sub, email_verified_at, created_at, updated_at)
               VALUES (?, ?, ?, NULL, ?, ?, ?, ?)`,
            )
            .run(randomUUID(), identity.name, identity.email, identity.subject, stamp, stamp, stamp).lastInsertRowid,
        );
        user = userById(db, id);
        return app.services.recordChange("users", id, "create", { id, email: identity.email });
      })();
    }
    const fresh = user ? userById(db, user.id) : undefined;
    if (!fresh) throw new HttpError(500, "Conta não encontrada.");
    return { ...startSession(app.services, request, fresh), ...(seq ? { seq } : {}) };
  });

  app.post<{ Params: { provider: string } }>("/auth/social/:provider/link", { preHandler: requireAuth }, async (request) => {
    checkProvider(request);
    const { user } = authOf(request);
    const identity = exchange(request);
    const owner = db.prepare("SELECT id FROM users WHERE google_sub = ?").get(identity.subject) as { id: number } | undefined;
    if (owner && owner.id !== user.id) throw providerError(409, "Esta conta Google já está conectada a outro usuário.");
    const seq = db.transaction(() => {
      db.prepare("UPDATE users SET google_sub = ?, updated_at = ? WHERE id = ?").run(identity.subject, formatDate(clock.now()), user.id);
      return app.services.recordChange("users", user.id, "update", { social_providers: ["google"] });
    })();
    return { message: "Conta Google conectada.", user: toWireUser(db, userById(db, user.id) ?? user), seq };
  });

  app.delete<{ Params: { provider: string } }>("/auth/social/:provider", { preHandler: requireAuth }, async (request) => {
    checkProvider(request);
    const { user } = authOf(request);
    // Without a password Google is the only way in; removing it would lock the account.
    if (user.password_hash === null) throw providerError(422, "Defina uma senha antes de desconectar.");
    const seq = db.transaction(() => {
      db.prepare("UPDATE users SET google_sub = NULL, updated_at = ? WHERE id = ?").run(formatDate(clock.now()), user.id);
      return app.services.recordChange("users", user.id, "update", { social_providers: [] });
    })();
    return { message: "Conta Google desconectada.", user: toWireUser(db, userById(db, user.id) ?? user), seq };
  });
};
