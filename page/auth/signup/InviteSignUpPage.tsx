import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { Link, useNavigate, useParams } from "react-router";
import { getInviteDetails } from "../api/invite-calls";
import { failureBody, registerWithToken } from "../api/auth-api";
import { useAuth } from "../auth-context";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { Banner, Busy, Field, PasswordInput, primaryButtonClass, TextInput } from "../public-frame/fields";
import { inviteSignupProblem } from "./invite-signup-rules";
import { useInvitedEmail } from "./use-invited-email";
import { AcceptTermsText } from "./AcceptTermsText";

function registrationFailureText(failure: unknown): string | null {
  const body = failureBody(failure);
  if (typeof body?.message === "string" && body.message) return body.message;
  if (typeof body?.error === "string" && body.error) return body.error;
  return null;
}

/** /sign-up/invite/:uuid: sign-up from an e-mailed company invitation, its e-mail locked. */
export default function InviteSignUpPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { uuid = "" } = useParams();
  const { loginUser } = useAuth();
  const invitedEmail = useInvitedEmail(uuid, getInviteDetails);
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [terms, setTerms] = useState(false);
  const [banner, setBanner] = useState<string | null>(null);
  const [sending, setSending] = useState(false);


  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (sending) return;
    const problem = inviteSignupProblem(password, confirmation, t);
    if (problem) {
      setBanner(problem);
      return;
    }
    setBanner(null);
    setSending(true);
    const address = (invitedEmail ?? email).trim();
    try {
      try {
        await registerWithToken({ name: name.trim(), email: address, password, token: uuid });
      } catch (failure) {
        setBanner(registrationFailureText(failure) ?? t("error_registering", "Não foi possível concluir o cadastro. Tente novamente."));
        return;
      }
      let signedIn: boolean;
      try {
        signedIn = await loginUser(address, password);
      } catch {
        // An account in deletion or a Google-only account: nothing more to say here.
        return;
      }
      if (!signedIn) {
        setBanner(t("account_already_exists_login", "Esta conta já existe e foi adicionada à empresa. Faça login com a sua senha."));
        return;
      }
      navigate("/");
    } finally {
      setSending(false);
    }
  };

  return (
    <AuthPageFrame
      slot="invite-signup-page"
      showcase={{ title: t("hero_register_part1", "Organize o trabalho"), highlight: t("hero_register_part2", "do seu time") }}
    >
      <PageHeading eyebrow={t("you_were_invited", "Você foi convidado")} title={t("create_free_account", "Crie sua conta grátis")}>
        {t("already_member", "Já é membro?")}{" "}
        <Link to="/login" className="font-medium text-vorn hover:underline">
          {t("login_here", "entre com a sua conta aqui")}
        </Link>
      </PageHeading>
      {banner && <Banner>{banner}</Banner>}
      <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)}>
        <Field label={t("user_name", "Nome")} htmlFor="invite-name">
          <TextInput id="invite-name" required autoComplete="name" value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
        <Field
          label={t("e_mail", "E-mail")}
          htmlFor="invite-email"
          hint={invitedEmail ? t("email_from_invite_locked", "E-mail definido pelo convite e não pode ser alterado.") : undefined}
        >
          <TextInput
            id="invite-email"
            type="email"
            required
            readOnly={!!invitedEmail}
            autoComplete="email"
            placeholder={t("type_your_email", "Digite seu e-mail")}
            value={invitedEmail ?? email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </Field>
        <Field label={t("pass_word", "Senha")} htmlFor="invite-password">
          <PasswordInput
            id="invite-password"
            required
            autoComplete="new-password"
            placeholder={t("type_your_password", "Digite sua senha")}
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </Field>
        <Field label={t("confirm_password", "Confirmar senha")} htmlFor="invite-confirm">
          <PasswordInput id="invite-confirm" required autoComplete="new-password" value={confirmation} onChange={(e) => setConfirmation(e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 text-sm text-gray-600">
          <input type="checkbox" required checked={terms} onChange={(e) => setTerms(e.target.checked)} className="size-4 rounded accent-vorn" />
          <AcceptTermsText />
        </label>
        <button type="submit" disabled={sending} className={primaryButtonClass}>
          {sending ? <Busy>{t("load_ing", "Carregando...")}</Busy> : t("register_user", "Registrar-se")}
        </button>
      </form>
    </AuthPageFrame>
  );
}
