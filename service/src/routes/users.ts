import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { meetsPasswordPolicy, PASSWORD_RULE_TEXT } from "../auth/password-policy.js";
import { appVersionOf, platformOf, wireSession } from "../auth/session.js";
import { sendVerification } from "../auth/verification.js";
import { checkPassword, hashPassword } from "../crypto.js";
import { formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { connectionInviteByUuid, isOpenInvite, reserveInviteFor } from "../models/enterprise-connections.js";
import { acceptInvitation, invitationByUuid, openInvitation, type InvitationRow } from "../models/invitations.js";
import {
  attachToken,
  createUserSession,
  endSession,
  isSessionOf,
  liveSessionsOf,
  sessionById,
} from "../models/tokens.js";
import {
  insertUser,
  startInCompany,
  setEmail,
  setPhone,
  shareACompany,
  toWireUser,
  userByEmail,
  userById,
} from "../models/users.js";
import { fieldErrors, isUuid, wire } from "../wire.js";

const AVATAR_COLORS = ["#7c3aed", "#2563eb", "#0891b2", "#16a34a", "#ca8a04", "#ea580c", "#db2777", "#4f46e5"];

const SignUp = z.object({
  name: wire.text(120, "Nome muito longo.").min(1, "Nome é obrigatório."),
  email: wire.email(),
  phone: z.union([z.literal(""), wire.phone()]).nullish(),
  password: wire.raw(256).refine(meetsPasswordPolicy, PASSWORD_RULE_TEXT),
  // an invitation uuid, or a referral code that is not ours to check
  token: z.string().trim().max(128).nullish(),
  lang: z.string().max(10).nullish(),
  // a connection invitation: the account's first company accepts it during onboarding
  invite_connection_uuid: z.string().trim().max(64).nullish(),
});
const EmailChange = z.object({
  email: wire.email(),
  current_password: wire.raw().optional(),
});
const PhoneChange = z.object({ phone: wire.phone() });

export const userRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, limiter } = app.services;

  // Sign-up: the self-service form (with phone) and the invitation form (invitation uuid in `token`).
  app.post<{ Body: z.infer<typeof SignUp> }>(
    "/user",
    { config: { access: "public", body: SignUp, invalidForm: "fields" } },
    async (request, reply) => {
      const { name, email, phone, password, token, lang, invite_connection_uuid: connectionUuid } = request.body;
      const language = (lang ?? "").toLowerCase().startsWith("en") ? "en" : "pt-BR";

      let invitation: InvitationRow | undefined;
      if (token && isUuid(token) && invitationByUuid(db, token)) {
        invitation = openInvitation(db, clock.now(), token).invitation;
        if (invitation.email !== email) throw fieldErrors({ email: "Este convite foi enviado para outro e-mail." }, "fields");
      }
      const connectionInvite = connectionUuid && isUuid(connectionUuid) ? connectionInviteByUuid(db, connectionUuid) : undefined;
      const reserved = connectionInvite && isOpenInvite(connectionInvite, clock.now()) ? connectionInvite : undefined;
      if (reserved && reserved.recipient_email !== email) throw fieldErrors({ email: "Este convite foi enviado para outro e-mail." }, "fields");
      // An existing account joins a company only by accepting while signed in with its own password.
      if (userByEmail(db, email)) {
        throw fieldErrors(
          { email: invitation ? "Esta conta já existe. Entre com a sua senha para aceitar o convite." : "O email informado já está em uso." },
          "fields",
        );
      }

      const hash = await hashPassword(password);
      const stamp = formatDate(clock.now());
      const { userId, seq } = db.transaction(() => {
        const id = insertUser(db, stamp, {
          name,
          email,
          passwordHash: hash,
          phone: phone ?? "",
          // The invitation's uuid reached this address by mail, which proves it.
          emailVerifiedAt: invitation || reserved ? stamp : null,
          color: AVATAR_COLORS[Math.floor(Math.random() * AVATAR_COLORS.length)] ?? null,
          language,
        });
        if (reserved) reserveInviteFor(db, reserved.id, id);
        return { userId: id, seq: app.services.recordChange("users", id, "create", { id, email }) };
      })();
      let user = userById(db, userId);
      if (!user) throw new Error("user vanished after insert");
      if (invitation) {
        acceptInvitation(app.services, invitation.uuid, user);
        startInCompany(db, userId, invitation.enterprise_id, stamp);
        user = userById(db, userId) ?? user;
      } else if (!reserved) {
        sendVerification(app.services, user);
      }
      const answer = toWireUser(db, user);
      return reply.code(201).send({ message: "Conta criada.", data: answer, user: answer, seq });
    },
  );

  // A user record: one's own, or of someone sharing a company.
  app.get<{ Params: { id: string } }>("/user/:id", { config: { access: "user" } }, async (request) => {
    const { user } = authOf(request);
    const target = userById(db, Number(request.params.id));
    if (!target || (target.id !== user.id && !shareACompany(db, user.id, target.id))) throw notFound("Usuário não encontrado.");
    const answer = toWireUser(db, target);
    return { user: answer, data: answer };
  });

  // A new address to confirm: the account's e-mail is unproved again until its new code comes back.
  app.put<{ Body: z.infer<typeof EmailChange> }>(
    "/user/email",
    { config: { access: "user", body: EmailChange, invalidForm: "error" } },
    async (request) => {
      const { user } = authOf(request);
      const { email, current_password: currentPassword } = request.body;
      if (email === user.email) return { message: "E-mail mantido.", user: toWireUser(db, user) };
      if (user.password_hash !== null && !(await checkPassword(currentPassword ?? "", user.password_hash))) {
        throw forbidden("Senha atual incorreta.", { error: "Senha atual incorreta.", errors: { current_password: ["Senha atual incorreta."] } });
      }
      if (userByEmail(db, email)) throw fieldErrors({ email: "O email informado já está em uso." }, "error");
      limiter.take([LIMITS.sendFromClient, request.ip]);
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        setEmail(db, user.id, email, stamp);
        return app.services.recordChange("users", user.id, "update", { email, email_verified_at: null });
      })();
      const fresh = userById(db, user.id) ?? user;
      sendVerification(app.services, fresh, "email");
      return { message: "E-mail atualizado.", user: toWireUser(db, fresh), seq };
    },
  );

  app.put<{ Body: z.infer<typeof PhoneChange> }>(
    "/user/phone",
    { config: { access: "user", body: PhoneChange, invalidForm: "error" } },
    async (request) => {
      const { user } = authOf(request);
      const { phone } = request.body;
      if (phone === user.phone) return { message: "Telefone mantido.", user: toWireUser(db, user) };
      limiter.take([LIMITS.sendFromClient, request.ip]);
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        setPhone(db, user.id, phone, stamp);
        return app.services.recordChange("users", user.id, "update", { phone });
      })();
      const fresh = userById(db, user.id) ?? user;
      sendVerification(app.services, fresh, "phone");
      return { message: "Telefone atualizado.", user: toWireUser(db, fresh), seq };
    },
  );

  // The UserSession of this sign-in (the bearer token's), or 404 when it has none yet.
  app.get("/user-session", { config: { access: "user" } }, async (request) => {
    const { token } = authOf(request);
    const session = token.user_session_id === null ? undefined : sessionById(db, token.user_session_id);
    if (!session) throw notFound("Sessão não encontrada.");
    return { data: wireSession(session) };
  });

  app.post("/user-session", { config: { access: "user" } }, async (request, reply) => {
    const { user, token } = authOf(request);
    const now = clock.now();
    const platform = platformOf(request);
    const id = db.transaction(() => {
      const sessionId = createUserSession(db, now, user.id, platform, appVersionOf(request));
      attachToken(db, token.id, sessionId);
      return sessionId;
    })();
    return reply.code(201).send({ data: wireSession({ id, platform, created_at: formatDate(now) }) });
  });

  // Where the account is signed in; `current` marks this request's own session.
  app.get("/user-sessions", { config: { access: "user" } }, async (request) => {
    const { user, token } = authOf(request);
    const data = liveSessionsOf(db, clock.now(), user.id).map((s) => ({
      ...wireSession(s),
      app_version: s.app_version,
      current: s.id === token.user_session_id,
    }));
    return { data };
  });

  // Ends one of the account's sessions: its tokens stop working at once.
  app.delete<{ Params: { id: string } }>("/user-sessions/:id", { config: { access: "user" } }, async (request) => {
    const { user } = authOf(request);
    const id = Number(request.params.id);
    if (!Number.isInteger(id) || !isSessionOf(db, id, user.id)) throw notFound("Sessão não encontrada.");
    endSession(db, user.id, id);
    app.services.accessChanged([user.id]);
    return { message: "Sessão encerrada." };
  });
};
