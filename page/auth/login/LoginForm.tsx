import { useState } from "react";
import { useForm } from "react-hook-form";
import { Link } from "react-router";
import { useTranslation } from "react-i18next";
import { Eye, EyeOff, LoaderCircle } from "lucide-react";

// The form's own rules instead of a schema library, so that the sign-in page
// paints without one; the pattern is the account forms' schema's e-mail rule.
const EMAIL = /^(?:[A-Za-z0-9_'+-]+\.)*[A-Za-z0-9_'+-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;

export interface LoginFields {
  email: string;
  password: string;
}

/** What the form says after a refused sign-in; `limited` carries the service's text about waiting. */
export type LoginNotice = "incorrect" | "social" | { limited: string } | null;

interface LoginFormProps {
  initialEmail: string;
  notice: LoginNotice;
  onSubmit: (fields: LoginFields) => Promise<void>;
}

const inputClass =
  "h-11 w-full rounded-xl border border-gray-300 bg-white px-3.5 text-sm text-gray-900 outline-none transition placeholder:text-gray-400 focus:border-vorn focus:ring-3 focus:ring-vorn/15";

/** E-mail and password; submits only when both are well formed. */
export function LoginForm({ initialEmail, notice, onSubmit }: LoginFormProps) {
  const { t } = useTranslation();
  const [visible, setVisible] = useState(false);
  const {
    register,
    handleSubmit,
    formState: { isSubmitting },
  } = useForm<LoginFields>({ values: { email: initialEmail, password: "" }, resetOptions: { keepDirtyValues: true } });

  return (
    <form className="flex flex-col gap-4" onSubmit={(event) => void handleSubmit(onSubmit)(event)} noValidate>
      <label className="flex flex-col gap-1.5 text-sm font-medium text-gray-700">
        {t("e_mail", "E-mail")}
        <input type="email" autoComplete="email" placeholder={t("type_your_email", "Digite seu e-mail")} className={inputClass} {...register("email", { pattern: EMAIL, required: true })} />
      </label>
      <label className="flex flex-col gap-1.5 text-sm font-medium text-gray-700">
        {t("pass_word", "Senha")}
        <span className="relative">
          <input
            type={visible ? "text" : "password"}
            autoComplete="current-password"
            placeholder={t("type_your_password", "Digite sua senha")}
            className={`${inputClass} pr-11`}
            {...register("password", { required: true })}
          />
          <button
            type="button"
            onClick={() => setVisible((shown) => !shown)}
            aria-label={visible ? t("hide_password", "Esconder senha") : t("show_password", "Mostrar senha")}
            className="absolute inset-y-0 right-0 flex w-11 items-center justify-center text-gray-500 hover:text-gray-800"
          >
            {visible ? <EyeOff className="size-4.5" aria-hidden="true" /> : <Eye className="size-4.5" aria-hidden="true" />}
          </button>
        </span>
      </label>
      <div className="flex items-center justify-between text-sm">
        <label className="flex items-center gap-2 text-gray-600">
          <input type="checkbox" className="size-4 rounded accent-vorn" />
          {t("remind_me", "Lembre-me")}
        </label>
        <Link to="/forgot-password" className="font-medium text-vorn hover:underline">
          {t("forgot_password", "Esqueceu sua senha?")}
        </Link>
      </div>
      {notice === "incorrect" && (
        <p role="alert" className="rounded-lg bg-red-50 px-3 py-2 text-sm text-red-700">
          {t("incorrect_login_data", "E-mail/senha incorretos!")}
        </p>
      )}
      {typeof notice === "object" && notice !== null && (
        <p role="alert" className="rounded-lg bg-red-50 px-3 py-2 text-sm text-red-700">
          {notice.limited}
        </p>
      )}
      {notice === "social" && (
        <p role="alert" className="rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-800">
          {t("social_login_required_message", "Essa conta usa login com Google. Toque no botão Google acima para entrar.")}
        </p>
      )}
      <button
        type="submit"
        disabled={isSubmitting}
        className="inline-flex h-11 items-center justify-center gap-2 rounded-xl bg-vorn text-sm font-semibold text-white shadow-sm transition hover:bg-vorn/90 disabled:opacity-70"
      >
        {isSubmitting ? (
          <>
            <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />
            {t("load_ing", "Carregando...")}
          </>
        ) : (
          t("log_in", "Entrar")
        )}
      </button>
    </form>
  );
}
