import { Eye, EyeOff, LoaderCircle } from "lucide-react";
import { forwardRef, useState, type ComponentProps, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui/cn";

export const inputClass =
  "h-11 w-full rounded-xl border border-gray-300 bg-white px-3.5 text-sm text-gray-900 outline-none transition placeholder:text-gray-400 focus:border-vorn focus:ring-3 focus:ring-vorn/15 read-only:bg-gray-50 read-only:text-gray-600 aria-invalid:border-red-500";

export const primaryButtonClass =
  "inline-flex h-11 w-full items-center justify-center gap-2 rounded-xl bg-vorn px-4 text-sm font-semibold text-white shadow-sm transition hover:bg-vorn/90 disabled:cursor-not-allowed disabled:opacity-60";

export function Field({ label, error, hint, children, htmlFor }: { label: string; error?: string; hint?: string; children: ReactNode; htmlFor?: string }) {
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={htmlFor} className="text-sm font-medium text-gray-700">
        {label}
      </label>
      {children}
      {hint && <p className="text-xs text-gray-500">{hint}</p>}
      {error && (
        <p role="alert" className="text-xs font-medium text-red-600">
          {error}
        </p>
      )}
    </div>
  );
}

export const TextInput = forwardRef<HTMLInputElement, ComponentProps<"input">>(function TextInput({ className, ...props }, ref) {
  return <input ref={ref} className={cn(inputClass, className)} {...props} />;
});

/** A password field with the show/hide toggle. */
export const PasswordInput = forwardRef<HTMLInputElement, ComponentProps<"input">>(function PasswordInput({ className, ...props }, ref) {
  const { t } = useTranslation();
  const [visible, setVisible] = useState(false);
  return (
    <span className="relative block">
      <input ref={ref} type={visible ? "text" : "password"} className={cn(inputClass, "pr-11", className)} {...props} />
      <button
        type="button"
        onClick={() => setVisible((shown) => !shown)}
        aria-label={visible ? t("hide_password_label", "Ocultar senha") : t("show_password_label", "Mostrar senha")}
        className="absolute inset-y-0 right-0 flex w-11 items-center justify-center text-gray-500 hover:text-gray-800"
      >
        {visible ? <EyeOff className="size-4.5" aria-hidden="true" /> : <Eye className="size-4.5" aria-hidden="true" />}
      </button>
    </span>
  );
});

export function Banner({ children, tone = "error" }: { children: ReactNode; tone?: "error" | "info" }) {
  return (
    <p role="alert" className={cn("rounded-lg px-3 py-2 text-sm", tone === "error" ? "bg-red-50 text-red-700" : "bg-gray-100 text-gray-700")}>
      {children}
    </p>
  );
}

export function Busy({ children }: { children: ReactNode }) {
  return (
    <>
      <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />
      {children}
    </>
  );
}
