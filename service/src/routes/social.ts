import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { startSession } from "../auth/session.js";
import { formatDate } from "../dates.js";
import { forbidden, HttpError, notFound } from "../errors.js";
import { redeemAuthorizationCode, type Identity } from "../models/identity-provider.js";
import { endOtherSessions } from "../models/tokens.js";
import {
  deletionState,
  insertUser,
  markEmailVerified,
  recoverableRefusal,
  setGoogleSubject,
  setPasswordHash,
  toWireUser,
  userByEmail,
  userByGoogleSubject,
  userById,
  type UserRow,
} from "../models/users.js";

/** A provider refusal in the form the Google pages read: the text first in `errors.provider`. */
const providerError = (status: number, text: string) => new HttpError(status, text, { errors: { provider: [text] } });

const GoogleCode = z.object({
  code: z.string().trim().max(512).default(""),
  code_verifier: z.string().trim().max(256).default(""),
  redirect_uri: z.string().trim().max(512).default(""),
  client_id: z.string().trim().max(256).default(""),
});
type GoogleCodeBody = z.infer<typeof GoogleCode>;

export const socialRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  const checkProvider = (request: FastifyRequest<{ Params: { provider: string } }>) => {
    if (request.params.provider !== "google") throw notFound("Provedor não suportado.");
  };

  /** Redeems the authorisation code the page got back from the identity provider (PKCE checked there). */
  const exchange = (body: GoogleCodeBody): Identity => {
    const result = redeemAuthorizationCode(db, clock.now(), {
      code: body.code,
      clientId: body.client_id,
      redirectUri: body.redirect_uri,
      codeVerifier: body.code_verifier,
    });
    if (!result.ok) throw providerError(422, "Não foi possível confirmar o login com o Google.");
    return result.identity;
  };

  /**
   * Google proved the address. An account of that address whose e-mail is
   * proved too gets the identity linked; one whose e-mail nobody proved is
   * taken over: whoever set its password never showed they own the address,
   * so the password goes and every session of the account ends.
   */
  const claimByEmail = (user: UserRow, identity: Identity, stamp: string): number =>
    db.transaction(() => {
      if (!user.email_verified_at) {
        setPasswordHash(db, user.id, null, stamp);
        endOtherSessions(db, user.id);
        markEmailVerified(db, user.id, stamp);
      }
      setGoogleSubject(db, user.id, identity.subject, stamp);
      return app.services.recordChange("users", user.id, "update", { social_providers: ["google"] });
    })();

  // Sign-in with Google: the linked account, else the account of the same e-mail, else a new one.
  app.post<{ Body: GoogleCodeBody }>("/auth/social/google", { config: { access: "public", body: GoogleCode } }, async (request) => {
    const identity = exchange(request.body);
    const now = clock.now();
    const stamp = formatDate(now);
    const linked = userByGoogleSubject(db, identity.subject);
    const user = linked ?? userByEmail(db, identity.email);
    let seq: number | undefined;
    let userId: number;
    if (user) {
      const deletion = deletionState(user, now);
      if (deletion.state === "gone") throw providerError(403, "Esta conta foi excluída.");
      if (deletion.state === "recoverable") {
        const refusal = recoverableRefusal(user, deletion.daysLeft);
        throw forbidden(refusal.message, refusal);
      }
      if (!linked) seq = claimByEmail(user, identity, stamp);
      userId = user.id;
    } else {
      ({ userId, seq } = db.transaction(() => {
        const id = insertUser(db, stamp, {
          name: identity.name,
          email: identity.email,
          passwordHash: null,
          googleSubject: identity.subject,
          emailVerifiedAt: stamp,
        });
        return { userId: id, seq: app.services.recordChange("users", id, "create", { id, email: identity.email }) };
      })());
    }
    const fresh = userById(db, userId);
    if (!fresh) throw new HttpError(500, "Conta não encontrada.");
    return { ...startSession(app.services, request, fresh), ...(seq ? { seq } : {}) };
  });

  app.post<{ Params: { provider: string }; Body: GoogleCodeBody }>(
    "/auth/social/:provider/link",
    { config: { access: "user", body: GoogleCode } },
    async (request) => {
      checkProvider(request);
      const { user } = authOf(request);
      const identity = exchange(request.body);
      const owner = userByGoogleSubject(db, identity.subject);
      if (owner && owner.id !== user.id) throw providerError(409, "Esta conta Google já está conectada a outro usuário.");
      const seq = db.transaction(() => {
        setGoogleSubject(db, user.id, identity.subject, formatDate(clock.now()));
        return app.services.recordChange("users", user.id, "update", { social_providers: ["google"] });
      })();
      return { message: "Conta Google conectada.", user: toWireUser(db, userById(db, user.id) ?? user), seq };
    },
  );

  app.delete<{ Params: { provider: string } }>("/auth/social/:provider", { config: { access: "user" } }, async (request) => {
    checkProvider(request);
    const { user } = authOf(request);
    // Without a password Google is the only way in; removing it would lock the account.
    if (user.password_hash === null) throw providerError(422, "Defina uma senha antes de desconectar.");
    const seq = db.transaction(() => {
      setGoogleSubject(db, user.id, null, formatDate(clock.now()));
      return app.services.recordChange("users", user.id, "update", { social_providers: [] });
    })();
    return { message: "Conta Google desconectada.", user: toWireUser(db, userById(db, user.id) ?? user), seq };
  });
};
