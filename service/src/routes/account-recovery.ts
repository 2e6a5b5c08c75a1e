import type { FastifyPluginAsync } from "fastify";
import { checkUserCode, issueCode, type CodePurpose } from "../auth/codes.js";
import { startSession } from "../auth/session.js";
import { CODE_LETTERS, randomCode, randomToken } from "../crypto.js";
import { formatDate } from "../dates.js";
import { badRequest, forbidden, gone, HttpError, tooMany } from "../errors.js";
import { deletionState, userByEmail, userById, userByUuid, type UserRow } from "../models/users.js";
import { asObject, optText } from "../wire.js";

const CODE_TTL_SECONDS = 30 * 60;
const LINK_TTL_SECONDS = 24 * 3600;

export const accountRecoveryRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail } = app.services;

  /** The account in its deletion period; the statuses the recovery pages map to their texts. */
  const recoverable = (user: UserRow | undefined): UserRow => {
    if (!user) throw forbidden("Código inválido.");
    const state = deletionState(user, clock.now()).state;
    if (state === "active") throw badRequest("Esta conta já está ativa.");
    if (state === "gone") throw gone("O prazo de recuperação desta conta terminou.");
    return user;
  };

  /** `invalidStatus`: the dialog reads a wrong code from 403 on validation and 400 on recovery. */
  const check = (user: UserRow, purpose: CodePurpose, token: string, consume: boolean, invalidStatus = 403) => {
    const result = checkUserCode(db, clock.now(), purpose, user.id, token, consume).result;
    if (result === "expired") throw gone("Código expirado. Solicite um novo.");
    if (result === "locked") throw tooMany("Muitas tentativas. Solicite um novo código.");
    if (result === "invalid") throw new HttpError(invalidStatus, "Código inválido.");
  };

  app.post("/account/request-recovery", async (request) => {
    const email = optText(asObject(request.body), "email") ?? "";
    const user = email ? userByEmail(db, email) : undefined;
    try {
      recoverable(user);
    } catch (error) {
      // Unknown, active and expired accounts get the same answer: nothing tells them apart.
      if (error instanceof HttpError) return { message: "Se a conta puder ser recuperada, enviaremos um código." };
      throw error;
    }
    const account = user as UserRow;
    const now = clock.now();
    const code = randomCode(6, CODE_LETTERS);
    const token = randomToken(32);
    issueCode(db, now, "account_recovery", account.id, code, CODE_TTL_SECONDS);
    issueCode(db, now, "recovery_link", account.id, token, LINK_TTL_SECONDS);
    const link = `${app.services.publicOrigin}/recover-account/${account.uuid}/${token}`;
    mail.send({
      channel: "email",
      to: account.email,
      kind: "account_recovery",
      subject: "Recuperação de conta",
      text: `Seu código de recuperação é ${code}. Ou abra ${link}.`,
      code,
      link,
    });
    return { message: "Se a conta puder ser recuperada, enviaremos um código." };
  });

  app.post("/account/recover/validate", async (request) => {
    const body = asObject(request.body);
    const user = recoverable(userByEmail(db, optText(body, "email") ?? ""));
    check(user, "account_recovery", optText(body, "token") ?? "", false);
    return { message: "Código válido." };
  });

  // E-mail and code from the dialog, or account uuid and token from the e-mailed link.
  app.post("/account/recover", async (request) => {
    const body = asObject(request.body);
    const token = optText(body, "token") ?? "";
    const uuid = optText(body, "uuid");
    const user = recoverable(uuid ? userByUuid(db, uuid) : userByEmail(db, optText(body, "email") ?? ""));
    // The link page reads 403 as a bad link (400 there means "already active").
    check(user, uuid ? "recovery_link" : "account_recovery", token, true, uuid ? 403 : 400);
    const now = formatDate(clock.now());
    const seq = db.transaction(() => {
      db.prepare("UPDATE users SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(now, user.id);
      db.prepare("UPDATE one_time_codes SET used_at = ? WHERE user_id = ? AND purpose IN ('account_recovery', 'recovery_link') AND used_at IS NULL").run(now, user.id);
      return app.services.recordChange("users", user.id, "update", { deleted_at: null });
    })();
    return { ...startSession(app.services, request, userById(db, user.id) ?? user), seq };
  });
};
