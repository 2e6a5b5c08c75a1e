import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { checkPassword, DIGITS, hashPassword, randomCode } from "../crypto.js";
import { formatDate } from "../dates.js";
import { conflict, forbidden, gone, HttpError, notFound, tooMany } from "../errors.js";
import { LIMITS } from "../limiter.js";
import {
  setProfilePhoto,
  confirmEmail,
  confirmPhone,
  isEmailTaken,
  joinedCompaniesOf,
  markAccountDeleted,
  ownedCompaniesOf,
  setIconColor,
  setPendingContact,
  transferOwnership,
  updateProfile,
} from "../models/account.js";
import { checkUserCode, issueCode } from "../models/codes.js";
import { deleteCompany, membershipOf, type EnterpriseRow } from "../models/enterprises.js";
import { endOtherSessions } from "../models/tokens.js";
import { setPasswordHash, toWireUser, userById, type UserRow } from "../models/users.js";
import { deleteFile, insertFile } from "../models/files.js";
import { fieldErrors, wire } from "../wire.js";
import { readMultipartForm, takePicture, type Picture } from "../multipart-form.js";

/** The picture form carries its file alone. */
const PictureFields = z.object({});

const CODE_TTL_SECONDS = 30 * 60;
const WRONG_PASSWORD = "Senha atual inválida!";
export const PROFILE_PASSWORD_RULE =
  "A senha deve ter no mínimo 8 caracteres, com uma letra minúscula, uma maiúscula e um caractere especial (!@#$%^&*).";

/** The profile's password rule: 8 characters with a lower-case letter, an upper-case letter and one of !@#$%^&*. */
export function meetsProfilePasswordRule(password: string): boolean {
  return password.length >= 8 && /[a-z]/.test(password) && /[A-Z]/.test(password) && /[!@#$%^&*]/.test(password);
}

const Profile = z.object({
  name: wire.text(120).min(1, "Informe o nome do usuário."),
  first_name: wire.text(120).default(""),
  last_name: wire.text(120).default(""),
  about: wire.text(2000).nullish(),
  url: wire.text(500).nullish(),
  company: wire.text(200).nullish(),
  timezone: z
    .string()
    .trim()
    .max(64)
    .refine((zone) => {
      try {
        new Intl.DateTimeFormat("en-US", { timeZone: zone });
        return true;
      } catch {
        return false;
      }
    }, "Fuso horário inválido.")
    .optional(),
});
const PasswordChange = z.object({
  passwordCurrent: wire.raw(256).optional(),
  passwordNew: wire.raw(256).refine(meetsProfilePasswordRule, PROFILE_PASSWORD_RULE),
  logout_others: z.boolean().default(false),
});
const EmailRequest = z.object({ email: wire.email() });
const PhoneRequest = z.object({ phone: wire.phone() });
const CodeBody = z.object({ code: z.string().trim().max(16) });
const Resolutions = z.object({
  resolutions: z.array(z.object({ enterprise_id: wire.id(), new_owner_id: wire.id() })).min(1).max(100),
});
const DeleteBody = z.object({ password: wire.raw(256).optional() });
const IconColor = z.object({ color: wire.color() });

const BLOCKING_MESSAGE = "Transfira a propriedade desta empresa para outro membro antes de excluir sua conta.";

/** The signed-in user's own account: profile, password, contacts by code, and deletion. */
export const accountRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail, limiter } = app.services;
  const user = { access: "user" } as const;

  /**
   * Whether the account needs its current password comes from its own record,
   * never from what the request left out. A wrong one counts like a wrong sign-in.
   */
  const confirmPassword = async (account: UserRow, typed: string | undefined) => {
    if (account.password_hash === null) return;
    const attempt: [typeof LIMITS.signInAccount, string] = [LIMITS.signInAccount, `account:${account.id}`];
    limiter.check(attempt);
    if (!(await checkPassword(typed ?? "", account.password_hash))) {
      limiter.record(attempt);
      throw forbidden(WRONG_PASSWORD, { error: "invalid_current_password" });
    }
  };

  const changed = (account: UserRow, fields: Record<string, unknown>) =>
    app.services.recordChange("users", account.id, "update", fields);

  app.put<{ Params: { id: string }; Body: z.infer<typeof Profile> }>(
    "/user/:id",
    { config: { ...user, body: Profile } },
    async (request) => {
      const { user: account } = authOf(request);
      if (pathId(request) !== account.id) throw forbidden("Você só pode alterar o seu próprio perfil.");
      const body = request.body;
      const fields = {
        name: body.name,
        first_name: body.first_name,
        last_name: body.last_name,
        about: body.about ?? "",
        url: body.url ?? "",
        company: body.company ?? "",
        ...(body.timezone ? { timezone: body.timezone } : {}),
      };
      const seq = db.transaction(() => {
        updateProfile(db, account.id, fields, formatDate(clock.now()));
        return changed(account, fields);
      })();
      return { message: "Perfil atualizado.", user: toWireUser(db, userById(db, account.id) ?? account), seq };
    },
  );

  app.put<{ Body: z.infer<typeof PasswordChange> }>(
    "/user/change-password",
    { config: { ...user, body: PasswordChange, invalidForm: "error" } },
    async (request) => {
      const { user: account, token } = authOf(request);
      const { passwordCurrent, passwordNew, logout_others: logoutOthers } = request.body;
      await confirmPassword(account, passwordCurrent);
      const hash = await hashPassword(passwordNew);
      const seq = db.transaction(() => {
        setPasswordHash(db, account.id, hash, formatDate(clock.now()));
        if (logoutOthers) endOtherSessions(db, account.id, token.id);
        return changed(account, { password_set: true });
      })();
      return { message: logoutOthers ? "Senha alterada e outros dispositivos deslogados." : "Senha alterada.", seq };
    },
  );

  /** Sends a six-digit code to the new address or number, which replaces the old one only once the code comes back. */
  const requestCode = (account: UserRow, channel: "email" | "phone", target: string, ip: string) => {
    limiter.take([LIMITS.sendFromClient, ip]);
    const code = randomCode(6, DIGITS);
    db.transaction(() => {
      setPendingContact(db, account.id, channel, target);
      issueCode(db, clock.now(), channel === "email" ? "email_change" : "phone_change", account.id, code, CODE_TTL_SECONDS);
    })();
    mail.send(
      channel === "email"
        ? { channel: "email", to: target, kind: "email_change", subject: "Confirme seu novo e-mail", text: `Seu código de verificação Vorn é ${code}.`, code }
        : { channel: "whatsapp", to: target, kind: "phone_change", subject: "Código de verificação Vorn", text: `Seu código de verificação Vorn é ${code}.`, code },
    );
    return { message: "Código enviado.", target };
  };

  const checkCode = (account: UserRow, channel: "email" | "phone", code: string) => {
    const result = checkUserCode(db, clock.now(), channel === "email" ? "email_change" : "phone_change", account.id, code, true).result;
    if (result === "expired") throw gone("Código expirado. Solicite um novo.", { error: "Código expirado. Solicite um novo." });
    if (result === "locked") throw tooMany("Muitas tentativas. Solicite um novo código.", { error: "Muitas tentativas. Solicite um novo código." });
    if (result === "invalid") throw new HttpError(422, "Código inválido.", { error: "Código inválido. Verifique e tente novamente." });
  };

  app.post<{ Body: z.infer<typeof EmailRequest> }>(
    "/user/email/verify-request",
    { config: { ...user, body: EmailRequest, invalidForm: "error" } },
    async (request) => {
      const { user: account } = authOf(request);
      const { email } = request.body;
      if (isEmailTaken(db, email, account.id)) throw fieldErrors({ email: "O email informado já está em uso." }, "error");
      return requestCode(account, "email", email, request.ip);
    },
  );

  app.post<{ Body: z.infer<typeof CodeBody> }>(
    "/user/email/verify-confirm",
    { config: { ...user, body: CodeBody, invalidForm: "error" } },
    async (request) => {
      const { user: account } = authOf(request);
      const target = account.pending_email;
      if (!target) throw new HttpError(422, "Nenhuma alteração de e-mail pendente.", { error: "Solicite um novo código." });
      checkCode(account, "email", request.body.code);
      if (isEmailTaken(db, target, account.id)) throw conflict("O email informado já está em uso.", { error: "O email informado já está em uso." });
      const seq = db.transaction(() => {
        confirmEmail(db, account.id, target, formatDate(clock.now()));
        return changed(account, { email: target });
      })();
      return { message: "E-mail verificado.", user: toWireUser(db, userById(db, account.id) ?? account), seq };
    },
  );

  app.post<{ Body: z.infer<typeof PhoneRequest> }>(
    "/user/phone/verify-request",
    { config: { ...user, body: PhoneRequest, invalidForm: "error" } },
    async (request) => requestCode(authOf(request).user, "phone", request.body.phone, request.ip),
  );

  app.post<{ Body: z.infer<typeof CodeBody> }>(
    "/user/phone/verify-confirm",
    { config: { ...user, body: CodeBody, invalidForm: "error" } },
    async (request) => {
      const { user: account } = authOf(request);
      const target = account.pending_phone;
      if (!target) throw new HttpError(422, "Nenhuma alteração de telefone pendente.", { error: "Solicite um novo código." });
      checkCode(account, "phone", request.body.code);
      const seq = db.transaction(() => {
        confirmPhone(db, account.id, target, formatDate(clock.now()));
        return changed(account, { phone: target });
      })();
      return { message: "Telefone verificado.", user: toWireUser(db, userById(db, account.id) ?? account), seq };
    },
  );

  app.put<{ Params: { companyId: string }; Body: z.infer<typeof IconColor> }>(
    "/user-icon-color/:companyId",
    { config: { access: { company: "member", from: (request) => pathId(request, "companyId") }, body: IconColor } },
    async (request) => {
      const { user: account } = authOf(request);
      const { enterprise } = membershipOfRequest(request);
      const seq = db.transaction(() => {
        setIconColor(db, enterprise.id, account.id, request.body.color);
        return app.services.recordChange("users", account.id, "update", { icon_color: request.body.color }, { enterpriseId: enterprise.id });
      })();
      return { message: "Cor alterada.", seq };
    },
  );

  // The origin is known only once the server listens.
  const filesAt = () => `${app.services.publicOrigin}/api/files/`;
  /** The file uuid of a picture this service stores, from its address. */
  const storedFile = (photo: string | null) => (photo?.startsWith(filesAt()) ? photo.slice(filesAt().length) : undefined);
  const ownAccount = (request: Parameters<typeof authOf>[0], name: string) => {
    const { user: account } = authOf(request);
    if (pathId(request, name) !== account.id) throw forbidden("Você só pode alterar a sua própria foto.");
    return account;
  };

  app.post<{ Params: { userId: string } }>("/users/update-profile-picture/:userId", { config: { ...user, form: PictureFields } }, async (request) => {
    const account = ownAccount(request, "userId");
    if (!request.isMultipart()) throw fieldErrors({ profile_picture: "Envie a imagem no campo profile_picture." });
    const { files } = await readMultipartForm<typeof PictureFields, Picture>(request, { files: { profile_picture: takePicture("profile_picture") } });
    const picture = files[0]?.value;
    if (!picture) throw fieldErrors({ profile_picture: "Escolha uma imagem." });
    const chosen = picture;
    const stamp = formatDate(clock.now());
    const seq = db.transaction(() => {
      const path = `${filesAt()}${insertFile(db, account.id, chosen.mime, chosen.bytes, stamp)}`;
      const replaced = storedFile(account.profile_photo_path);
      if (replaced) deleteFile(db, replaced);
      setProfilePhoto(db, account.id, path, stamp);
      return changed(account, { profile_photo_path: path });
    })();
    const fresh = toWireUser(db, userById(db, account.id) ?? account);
    return { message: "Foto atualizada.", user: fresh, profile_photo_path: fresh.profile_photo_path, seq };
  });

  app.delete<{ Params: { userId: string } }>("/users/remove-profile-picture/:userId", { config: user }, async (request) => {
    const account = ownAccount(request, "userId");
    const stamp = formatDate(clock.now());
    const seq = db.transaction(() => {
      const replaced = storedFile(account.profile_photo_path);
      if (replaced) deleteFile(db, replaced);
      setProfilePhoto(db, account.id, null, stamp);
      return changed(account, { profile_photo_path: null });
    })();
    return { message: "Foto removida.", seq };
  });

  const logoOf = (e: EnterpriseRow) => e.photo ?? null;

  /** What stands between the account and its deletion: owned companies with other members must change hands first. */
  const pendenciesOf = (account: UserRow) => {
    const owned = ownedCompaniesOf(db, account.id).map(({ enterprise, eligible }) => ({
      id: enterprise.id,
      name: enterprise.name,
      profile_photo_path: logoOf(enterprise),
      blocking: eligible.length > 0,
      message: eligible.length > 0 ? BLOCKING_MESSAGE : "A empresa será excluída junto com a sua conta.",
      eligible_users: eligible,
    }));
    const joined = joinedCompaniesOf(db, account.id).map((enterprise) => ({
      id: enterprise.id,
      name: enterprise.name,
      profile_photo_path: logoOf(enterprise),
      blocking: false,
      message: "Você perderá o acesso a esta empresa.",
      eligible_users: [],
    }));
    const pendencies = [...owned, ...joined];
    return { allowed: !pendencies.some((p) => p.blocking), pendencies };
  };

  app.get("/account/can-delete", { config: user }, async (request) => ({ data: pendenciesOf(authOf(request).user) }));

  app.post<{ Body: z.infer<typeof Resolutions> }>(
    "/account/resolve-issues",
    { config: { ...user, body: Resolutions } },
    async (request) => {
      const { user: account } = authOf(request);
      const { resolutions } = request.body;
      for (const { enterprise_id: companyId, new_owner_id: newOwner } of resolutions) {
        if (membershipOf(db, companyId, account.id)?.role !== "owner") throw forbidden("Você não é dono desta empresa.");
        if (newOwner === account.id || !membershipOf(db, companyId, newOwner)) throw notFound("Membro não encontrado nesta empresa.");
      }
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        let last = 0;
        for (const { enterprise_id: companyId, new_owner_id: newOwner } of resolutions) {
          transferOwnership(db, companyId, account.id, newOwner, stamp);
          last = app.services.recordChange("enterprises", companyId, "update", { owner_id: newOwner }, { enterpriseId: companyId });
        }
        return last;
      })();
      const names = resolutions.map(({ new_owner_id: id }) => userById(db, id)?.name ?? "").join(", ");
      return { message: `Propriedade transferida para ${names}.`, seq };
    },
  );

  // Deleting asks for the password again (when the account has one): a stolen token alone must not end the account.
  app.post<{ Body: z.infer<typeof DeleteBody> }>(
    "/account/delete",
    { config: { ...user, body: DeleteBody } },
    async (request) => {
      const { user: account } = authOf(request);
      await confirmPassword(account, request.body.password);
      if (!pendenciesOf(account).allowed) throw conflict("Resolva as pendências antes de excluir sua conta.");
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        for (const { enterprise } of ownedCompaniesOf(db, account.id)) deleteCompany(db, enterprise.id, stamp);
        markAccountDeleted(db, account.id, stamp);
        return app.services.recordChange("users", account.id, "delete", { id: account.id });
      })();
      return { message: "Conta excluída com sucesso.", seq };
    },
  );
};
