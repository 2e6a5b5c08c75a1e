import { zodResolver } from "@hookform/resolvers/zod";
import { useEffect, useMemo, useState } from "react";
import { Controller, useForm } from "react-hook-form";
import { useTranslation } from "react-i18next";
import { Link, useNavigate, useSearchParams } from "react-router";
import { ApiError, setLocalItem } from "../../core/api";
import { PhoneInput } from "../../core/components/PhoneInput";
import { getInviteDetails } from "../api/invite-calls";
import { authService } from "../api/auth-api";
import { useAuth } from "../auth-context";
import { GoogleSignInButton } from "../google/GoogleSignInButton";
import { AuthPageFrame, PageHeading } from "../public-frame/AuthPageFrame";
import { Banner, Busy, Field, PasswordInput, primaryButtonClass, TextInput } from "../public-frame/fields";
import { signupRequest, signupSchema, serviceFieldErrors, type SignupForm } from "./signup-schema";
import { useInvitedEmail } from "./use-invited-email";
import { AcceptTermsText } from "./AcceptTermsText";

/** /sign-up: self sign-up, also with a company, referral or connection invitation. */
export default function SignUpPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const { loginUser } = useAuth();
  const invite = params.get("invite");
  const inviteConnection = params.get("invite_connection");
  const invitedEmail = useInvitedEmail(invite, getInviteDetails);
  const [banner, setBanner] = useState<string | null>(null);
  const schema = useMemo(() => signupSchema(t), [t]);
  const {
    register,
    control,
    handleSubmit,
    setValue,
    setError,
    formState: { errors, isSubmitting },
  } = useForm<SignupForm>({
    resolver: zodResolver(schema),
    defaultValues: { name: "", email: "", phone: "", password: "", confirmPassword: "", terms: false },
  });

  useEffect(() => {
    if (invitedEmail) setValue("email", invitedEmail);
  }, [invitedEmail, setValue]);

  const submit = async (form: SignupForm) => {
    setBanner(null);
    try {
      await authService.register({ ...signupRequest(form, invite, inviteConnection) });
      setLocalItem("vorn_show_welcome_onboarding", "1");
      await loginUser(form.email.trim(), form.password);
      navigate("/");
    } catch (failure) {
      const fieldErrors = failure instanceof ApiError ? serviceFieldErrors(failure.error) : [];
      if (fieldErrors.length > 0) {
        for (const entry of fieldErrors) if (entry.field) setError(entry.field, { message: entry.error });
        return;
      }
      const message = failure instanceof Error ? failure.message : "";
      setBanner(message || t("error_signup_email_message", "O email informado já está em uso."));
    }
  };

  return (
    <AuthPageFrame
      slot="signup-page"
      showcase={{
        title: t("hero_register_part1", "Organize o trabalho"),
        highlight: t("hero_register_part2", "do seu time"),
        subtitle: t("hero_register_tagline", "Quadros, tarefas e conversas no mesmo lugar."),
        lines: [
          t("hero_register_feature_1", "Ambientes em kanban, lista e calendário"),
          t("hero_register_feature_2", "Chat do time integrado às tarefas"),
          t("hero_register_feature_3", "Funciona no navegador e no desktop"),
        ],
      }}
    >
      <PageHeading eyebrow={t("start_for_free_eyebrow", "Comece grátis")} title={t("create_free_account", "Crie sua conta grátis")}>
        {t("already_member", "Já é membro?")}{" "}
        <Link
          to={inviteConnection ? `/login?invite_connection=${encodeURIComponent(inviteConnection)}` : "/login"}
          className="font-medium text-vorn hover:underline"
        >
          {t("login_here", "entre com a sua conta aqui")}
        </Link>
      </PageHeading>
      {banner && <Banner>{banner}</Banner>}
      <form className="flex flex-col gap-4" noValidate onSubmit={(event) => void handleSubmit(submit)(event)}>
        <Field label={t("user_name", "Nome")} htmlFor="signup-name" error={errors.name?.message}>
          <TextInput id="signup-name" autoComplete="name" aria-invalid={!!errors.name} {...register("name")} />
        </Field>
        <Field
          label={t("e_mail", "E-mail")}
          htmlFor="signup-email"
          error={errors.email?.message}
          hint={invitedEmail ? t("email_from_invite_locked", "E-mail definido pelo convite e não pode ser alterado.") : undefined}
        >
          <TextInput
            id="signup-email"
            type="email"
            autoComplete="email"
            readOnly={!!invitedEmail}
            placeholder={t("type_your_email", "Digite seu e-mail")}
            aria-invalid={!!errors.email}
            {...register("email")}
          />
        </Field>
        <Field label={t("phone", "Telefone")} htmlFor="signup-phone" error={errors.phone?.message}>
          <Controller
            control={control}
            name="phone"
            render={({ field }) => (
              <PhoneInput id="signup-phone" value={field.value} onChange={field.onChange} onBlur={field.onBlur} aria-invalid={!!errors.phone} />
            )}
          />
        </Field>
        <Field label={t("pass_word", "Senha")} htmlFor="signup-password" error={errors.password?.message}>
          <PasswordInput
            id="signup-password"
            autoComplete="new-password"
            placeholder={t("type_your_password", "Digite sua senha")}
            aria-invalid={!!errors.password}
            {...register("password")}
          />
        </Field>
        <Field label={t("confirm_password", "Confirmar senha")} htmlFor="signup-confirm" error={errors.confirmPassword?.message}>
          <PasswordInput id="signup-confirm" autoComplete="new-password" aria-invalid={!!errors.confirmPassword} {...register("confirmPassword")} />
        </Field>
        <div className="flex flex-col gap-1">
          <label className="flex items-center gap-2 text-sm text-gray-600">
            <input type="checkbox" className="size-4 rounded accent-vorn" {...register("terms")} />
            <AcceptTermsText />
          </label>
          {errors.terms && (
            <p role="alert" className="text-xs font-medium text-red-600">
              {errors.terms.message}
            </p>
          )}
        </div>
        <button type="submit" disabled={isSubmitting} className={primaryButtonClass}>
          {isSubmitting ? <Busy>{t("load_ing", "Carregando...")}</Busy> : t("register_user", "Registrar-se")}
        </button>
      </form>
      <div className="flex items-center gap-3 text-xs text-gray-400 uppercase">
        <span className="h-px flex-1 bg-gray-200" />
        {t("or_text", "ou")}
        <span className="h-px flex-1 bg-gray-200" />
      </div>
      <GoogleSignInButton />
    </AuthPageFrame>
  );
}
