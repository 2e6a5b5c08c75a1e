import { BadgeCheck, Loader2 } from "lucide-react";
import { lazy, Suspense, useEffect, useState } from "react";
import { useAuth, type User } from "../../auth";
import { UserAvatar } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Button, Input, Label, toast } from "../../core/ui";
import { useOptionalEnterpriseContext } from "../enterprise-context";
import { readUser, requestContactCode, updateUser, type ContactChannel } from "./account-api";
import { AvatarDialog } from "./AvatarDialog";
import { TimezoneSelect } from "./TimezoneSelect";
import { VerificationCodeDialog } from "./VerificationCodeDialog";

const PhoneInput = lazy(() => import("../../core/components/PhoneInput").then((m) => ({ default: m.PhoneInput })));
const DEFAULT_COLOR = "#5a1880";

interface Fields {
  name: string;
  first_name: string;
  last_name: string;
  about: string;
  url: string;
  company: string;
  timezone: string;
  email: string;
  phone: string;
  emailVerified: boolean;
  phoneVerified: boolean;
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

function fieldsOf(user: User): Fields {
  return {
    name: user.name,
    first_name: text(user.first_name),
    last_name: text(user.last_name),
    about: text(user.about),
    url: text(user.url),
    company: text(user.company),
    timezone: text(user.timezone) || "America/Sao_Paulo",
    email: user.email,
    phone: text(user.phone),
    // `email_verified_at` also counts a phone-activated account; `email_confirmed` is the address itself
    emailVerified: user.email_confirmed === undefined ? user.email_verified_at !== null : user.email_confirmed === true,
    phoneVerified: typeof user.phone_verified_at === "string" && user.phone_verified_at !== "",
  };
}

const digits = (value: string) => value.replace(/\D/g, "");

function ContactRow({
  channel,
  value,
  saved,
  verified,
  onVerify,
}: {
  channel: ContactChannel;
  value: string;
  saved: string;
  verified: boolean;
  onVerify: () => void;
}) {
  const { t } = useTranslation();
  const same = channel === "email" ? value.trim().toLowerCase() === saved.trim().toLowerCase() : digits(value) === digits(saved);
  if (same && verified) {
    return (
      <span className="flex items-center gap-1 text-sm text-emerald-600">
        <BadgeCheck className="size-4" />
        {t("verified", "Verificado")}
      </span>
    );
  }
  return (
    <Button type="button" variant="outline" size="sm" onClick={onVerify} disabled={value.trim() === ""}>
      {same ? t("validate", "Validar") : t("save", "Salvar")}
    </Button>
  );
}

export function InformationTab() {
  const { t } = useTranslation();
  const { user, updateUserContext } = useAuth();
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const [fields, setFields] = useState<Fields | null>(user ? fieldsOf(user) : null);
  const [saved, setSaved] = useState<Fields | null>(fields);
  const [saving, setSaving] = useState(false);
  const [dialog, setDialog] = useState<{ channel: ContactChannel; target: string; value: string } | null>(null);
  const [avatarOpen, setAvatarOpen] = useState(false);
  const [avatarColor, setShownColor] = useState<string | null>(null);
  // appended to the photo's address so a new photo is not served from cache
  const [photoVersion, setPhotoVersion] = useState(0);
  const photo = typeof user?.profile_photo_path === "string" && user.profile_photo_path !== "" ? `${user.profile_photo_path}?v=${photoVersion}` : null;
  const userId = user?.id;

  useEffect(() => {
    if (userId === undefined) return;
    let live = true;
    readUser(userId)
      .then((fresh) => {
        if (!live || !fresh) return;
        setFields(fieldsOf(fresh));
        setSaved(fieldsOf(fresh));
      })
      // the form keeps what the session knows
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [userId]);

  if (!user || !fields || !saved) return null;
  const set = (changes: Partial<Fields>) => setFields((current) => (current ? { ...current, ...changes } : current));

  const save = async () => {
    setSaving(true);
    const update = {
      name: fields.name.trim(),
      first_name: fields.first_name.trim(),
      last_name: fields.last_name.trim(),
      about: fields.about,
      url: fields.url,
      company: fields.company || "",
      ...(fields.timezone ? { timezone: fields.timezone } : {}),
    };
    try {
      await updateUser(user.id, update);
      updateUserContext({ ...user, ...update });
      setSaved({ ...saved, ...update });
      toast.success(t("profile_updated_success", "Perfil atualizado com sucesso!"));
    } catch {
      // silent, as the rest of the form keeps what was typed
    } finally {
      setSaving(false);
    }
  };

  const askCode = async (channel: ContactChannel) => {
    const value = channel === "email" ? fields.email.trim() : fields.phone;
    try {
      const target = await requestContactCode(channel, value);
      setDialog({ channel, target, value });
    } catch (failure) {
      const error = (failure as { error?: unknown }).error;
      toast.error(typeof error === "string" && error !== "" ? error : t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde."));
    }
  };

  const verified = (fresh: User | null) => {
    setDialog(null);
    if (!fresh) return;
    const next = fieldsOf(fresh);
    setFields((current) => (current ? { ...current, email: next.email, phone: next.phone, emailVerified: next.emailVerified, phoneVerified: next.phoneVerified } : current));
    setSaved((current) => (current ? { ...current, email: next.email, phone: next.phone, emailVerified: next.emailVerified, phoneVerified: next.phoneVerified } : current));
    updateUserContext({
      ...user,
      email: fresh.email,
      phone: fresh.phone,
      email_verified_at: fresh.email_verified_at,
      email_confirmed: fresh.email_confirmed,
      phone_verified_at: fresh.phone_verified_at,
    });
  };


  const emailChanged = fields.email.trim().toLowerCase() !== saved.email.trim().toLowerCase();
  const phoneChanged = digits(fields.phone) !== digits(saved.phone);

  return (
    <div className="flex max-w-2xl flex-col gap-8 p-6">
      <section className="flex items-center gap-4">
        <button type="button" onClick={() => setAvatarOpen(true)} aria-label={t("change", "Alterar")}>
          {photo ? (
            <img src={photo} alt={user.name} className="size-16 rounded-full object-cover" />
          ) : (
            <UserAvatar user={{ ...user, profile_photo_path: null, profile_picture: null }} size="xl" color={avatarColor ?? DEFAULT_COLOR} disableTooltip skipIdentityLookup />
          )}
        </button>
        <div className="flex flex-col gap-2">
          <p className="text-sm text-muted-foreground">{t("avatar_hint", "Clique na foto para alterar a imagem ou a cor do seu avatar.")}</p>
          <div className="flex gap-2">
            <Button variant="outline" size="sm" onClick={() => setAvatarOpen(true)}>
              {t("change", "Alterar")}
            </Button>
            {photo && (
              <Button variant="ghost" size="sm" onClick={() => setAvatarOpen(true)}>
                {t("remove_photo", "Remover foto")}
              </Button>
            )}
          </div>
        </div>
      </section>

      <form
        className="flex flex-col gap-5"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <h2 className="font-medium text-foreground">{t("general_information", "Informações gerais")}</h2>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="profile-name">{t("profile_user_name", "Nome do usuário")}</Label>
          <Input id="profile-name" value={fields.name} onChange={(event) => set({ name: event.target.value })} />
          <p className="text-xs text-muted-foreground">{t("user_name_hint", "Como você aparece no Vorn.")}</p>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label>{t("full_name", "Nome e sobrenome")}</Label>
          <div className="flex gap-2">
            <Input aria-label={t("first_name", "Nome")} placeholder={t("first_name", "Nome")} value={fields.first_name} onChange={(event) => set({ first_name: event.target.value })} />
            <Input aria-label={t("last_name", "Sobrenome")} placeholder={t("last_name", "Sobrenome")} value={fields.last_name} onChange={(event) => set({ last_name: event.target.value })} />
          </div>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="profile-email">{t("email", "E-mail")}</Label>
          <div className="flex items-center gap-2">
            <Input id="profile-email" type="email" value={fields.email} onChange={(event) => set({ email: event.target.value })} />
            <ContactRow channel="email" value={fields.email} saved={saved.email} verified={saved.emailVerified} onVerify={() => void askCode("email")} />
          </div>
          {emailChanged && <p className="text-xs text-muted-foreground">{t("email_change_hint", "O e-mail atual continua ativo até você validar o novo por código.")}</p>}
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="profile-phone">{t("phone", "Telefone")}</Label>
          <div className="flex items-center gap-2">
            <Suspense fallback={<Input disabled />}>
              <PhoneInput id="profile-phone" value={fields.phone} onChange={(phone: string) => set({ phone })} defaultCountry="br" className="flex-1" />
            </Suspense>
            <ContactRow channel="phone" value={fields.phone} saved={saved.phone} verified={saved.phoneVerified} onVerify={() => void askCode("phone")} />
          </div>
          {phoneChanged && <p className="text-xs text-muted-foreground">{t("phone_change_hint", "O telefone atual continua ativo até você validar o novo por código.")}</p>}
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="profile-timezone">{t("timezone", "Fuso horário")}</Label>
          <TimezoneSelect id="profile-timezone" value={fields.timezone} onChange={(timezone) => set({ timezone })} />
          <p className="text-xs text-muted-foreground">{t("timezone_help", "Usado para mostrar datas e horários no seu fuso.")}</p>
        </div>
        <Button type="submit" className="self-start" disabled={saving}>
          {saving && <Loader2 className="size-4 animate-spin" />}
          {saving ? t("saving", "Salvando...") : t("save", "Salvar")}
        </Button>
      </form>

      {dialog && <VerificationCodeDialog channel={dialog.channel} target={dialog.target} value={dialog.value} onClose={() => setDialog(null)} onVerified={verified} />}

      <AvatarDialog
        open={avatarOpen}
        onOpenChange={setAvatarOpen}
        companyId={company?.id ?? null}
        color={avatarColor ?? DEFAULT_COLOR}
        onColor={setShownColor}
        onPhotoChanged={() => setPhotoVersion((n) => n + 1)}
      />
    </div>
  );
}
