import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { startSession } from "../auth/session.js";
import { CODE_LETTERS, randomCode, randomToken } from "../crypto.js";
import { formatDate } from "../dates.js";
import { badRequest, forbidden, gone, HttpError, tooMany } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { checkUserCode, issueCode, retireCodes, type CodePurpose } from "../models/codes.js";
import { deletionState, restoreUser, userByEmail, userById, userByUuid, type UserRow } from "../models/users.js";
import { normalizeEmail } from "../wire.js";

const CODE_TTL_SECONDS = 30 * 60;
const LINK_TTL_SECONDS = 24 * 3600;
const INVALID_CODE = "Código inválido.";

const RecoveryRequest = z.object({ email: z.string().max(254).default("") });
const RecoveryCode = z.object({ email: z.string().max(254).default(""), token: z.string().trim().max(256).default("") });
const Recover = RecoveryCode.extend({ uuid: z.string().trim().max(64).optional() });

export const accountRecoveryRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail, limiter } = app.services;

  const recoverable = (user: UserRow | undefined) => user !== undefined && deletionState(user, clock.now()).state === "recoverable";

  /**
   * Checks a typed code. `invalidStatus`: the dialog reads a wrong code from 403 on
   * validation and 400 on recovery, the link page from 403.
   */
  const check = (user: UserRow, purpose: CodePurpose, token: string, consume: boolean, invalidStatus: number) => {
    const result = checkUserCode(db, clock.now(), purpose, user.id, token, consume).result;
    if (result === "expired") throw gone("Código expirado. Solicite um novo.");
    if (result === "locked") throw tooMany("Muitas tentativas. Solicite um novo código.");
    if (result === "invalid") throw new HttpError(invalidStatus, INVALID_CODE);
  };

  /**
   * The account of the dialog's e-mail while it is in its deletion period.
   * Unknown, active and expired accounts answer as a wrong code, so the
   * dialog tells nobody which addresses have accounts.
   */
  const dialogAccount = (email: string, token: string, invalidStatus: number): UserRow => {
    const user = userByEmail(db, normalizeEmail(email));
    const state = user ? deletionState(user, clock.now()).state : "active";
    if (!user || state === "active") throw new HttpError(invalidStatus, INVALID_CODE);
    if (state === "gone") {
      // Only someone holding the account's code learns that its period is over.
      check(user, "account_recovery", token, false, invalidStatus);
      throw gone("O prazo de recuperação desta conta terminou.");
    }
    return user;
  };

  app.post<{ Body: z.infer<typeof RecoveryRequest> }>(
    "/account/request-recovery",
    { config: { access: "public", body: RecoveryRequest } },
    async (request) => {
      const email = normalizeEmail(request.body.email);
      limiter.take([LIMITS.sendToAddress, email], [LIMITS.sendFromClient, request.ip]);
      const user = email ? userByEmail(db, email) : undefined;
      // Unknown, active and expired accounts get the same answer: nothing tells them apart.
      if (!user || !recoverable(user)) return { message: "Se a conta puder ser recuperada, enviaremos um código." };
      const now = clock.now();
      const code = randomCode(6, CODE_LETTERS);
      const token = randomToken(32);
      issueCode(db, now, "account_recovery", user.id, code, CODE_TTL_SECONDS);
      issueCode(db, now, "recovery_link", user.id, token, LINK_TTL_SECONDS);
      const link = `${app.services.publicOrigin}/recover-account/${user.uuid}/${token}`;
      mail.send({
        channel: "email",
        to: user.email,
        kind: "account_recovery",
        subject: "Recuperação de conta",
        text: `Seu código de recuperação é ${code}. Ou abra ${link}.`,
        code,
        link,
      });
      return { message: "Se a conta puder ser recuperada, enviaremos um código." };
    },
  );

  app.post<{ Body: z.infer<typeof RecoveryCode> }>(
    "/account/recover/validate",
    { config: { access: "public", body: RecoveryCode } },
    async (request) => {
      const user = dialogAccount(request.body.email, request.body.token, 403);
      check(user, "account_recovery", request.body.token, false, 403);
      return { message: "Código válido." };
    },
  );

  // E-mail and code from the dialog, or account uuid and token from the e-mailed link.
  app.post<{ Body: z.infer<typeof Recover> }>(
    "/account/recover",
    { config: { access: "public", body: Recover } },
    async (request) => {
      const { token, uuid, email } = request.body;
      let user: UserRow;
      if (uuid) {
        // The link page's statuses: 400 already active, 403 a bad link, 410 the period is over.
        const owner = userByUuid(db, uuid);
        if (!owner) throw forbidden(INVALID_CODE);
        const state = deletionState(owner, clock.now()).state;
        if (state === "active") throw badRequest("Esta conta já está ativa.");
        if (state === "gone") throw gone("O prazo de recuperação desta conta terminou.");
        check(owner, "recovery_link", token, true, 403);
        user = owner;
      } else {
        user = dialogAccount(email, token, 400);
        check(user, "account_recovery", token, true, 400);
      }
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        restoreUser(db, user.id, stamp);
        retireCodes(db, user.id, ["account_recovery", "recovery_link"], stamp);
        return app.services.recordChange("users", user.id, "update", { deleted_at: null });
      })();
      return { ...startSession(app.services, request, userById(db, user.id) ?? user), seq };
    },
  );
};
