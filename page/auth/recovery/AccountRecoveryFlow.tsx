import { LoaderCircle } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { ApiError } from "../../core/api";
import { Dialog, DialogContent, DialogDescription, DialogTitle } from "../../core/ui/dialog";
import { toast } from "../../core/ui/toast";
import { useAuth } from "../auth-context";
import { primaryButtonClass } from "../public-frame/fields";
import { CodeSlots, RESET_CODE_LENGTH } from "./CodeSlots";
import { recoverAccountService } from "./recovery-api";
import { codeErrorKind, codeErrorText, remainingTimeText } from "./recovery-texts";
import { formatWireTime } from "../../core/time";

/** What a refused sign-in hands over for an account in its deletion period. */
export interface RecoveryRecord {
  email: string;
  message: string;
  deleted_at?: string | null;
}

function requestedAt(value: string | null | undefined): string {
  return formatWireTime(value, "dd/MM/yyyy 'às' HH:mm") || "-";
}

/** The recovery body of the dialog and of the Google callback page: confirm, then the e-mailed code. */
export function AccountRecoveryFlow({ record, inDialog, onCancel }: { record: RecoveryRecord; inDialog: boolean; onCancel: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { applyAuthSession } = useAuth();
  const [stage, setStage] = useState<"confirm" | "code">("confirm");
  const [requesting, setRequesting] = useState(false);
  const [checking, setChecking] = useState(false);
  const [code, setCode] = useState("");
  const [error, setError] = useState<string | null>(null);

  const request = async () => {
    setRequesting(true);
    try {
      await recoverAccountService.requestRecovery(record.email);
      toast.success(t("recovery_email_sent", "E-mail de recuperação enviado"));
      setStage("code");
    } catch {
      if (!inDialog) toast.error(t("unexpected_error", "Ocorreu um erro inesperado"));
    } finally {
      setRequesting(false);
    }
  };

  const check = async (value: string) => {
    setChecking(true);
    setError(null);
    try {
      try {
        await recoverAccountService.validateRecoveryCode(record.email, value);
      } catch (failure) {
        setError(codeErrorText(codeErrorKind(failure instanceof ApiError ? failure.status : undefined, 403), "recovery", t));
        return;
      }
      try {
        const session = await recoverAccountService.recoverAccount({ email: record.email, token: value });
        applyAuthSession(session);
        toast.success(t("account_restored", "Conta restaurada com sucesso"));
        onCancel();
        navigate("/", { replace: true });
      } catch (failure) {
        setError(codeErrorText(codeErrorKind(failure instanceof ApiError ? failure.status : undefined, 400), "recovery", t));
      }
    } finally {
      setChecking(false);
    }
  };

  if (stage === "code") {
    return (
      <div className="flex flex-col gap-4">
        <div>
          <p className="text-lg font-semibold text-gray-900">{t("verification_code", "Código de verificação")}</p>
          <p className="text-sm text-gray-600">{t("recovery_code_sent", "Foi enviado um código de confirmação para o seu email")}</p>
        </div>
        <CodeSlots
          id="recovery-code"
          value={code}
          disabled={checking}
          onChange={(value) => {
            setCode(value);
            if (value.length === RESET_CODE_LENGTH) void check(value);
          }}
        />
        {checking && (
          <p className="flex items-center justify-center gap-2 text-sm text-gray-600">
            <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />
            {t("validating_code_btn", "Validando código...")}
          </p>
        )}
        {error && (
          <p role="alert" className="text-center text-sm font-medium text-red-600">
            {error}
          </p>
        )}
        <button
          type="button"
          disabled={inDialog && checking}
          onClick={inDialog ? onCancel : () => setStage("confirm")}
          className="h-10 rounded-xl border border-gray-300 text-sm font-medium text-gray-700 hover:bg-gray-50 disabled:opacity-60"
        >
          {inDialog ? t("cancel_text", "Cancelar") : t("back", "Voltar")}
        </button>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-4">
      <div>
        <p className="text-lg font-semibold text-gray-900">{t("account_in_deletion_process", "Conta em processo de exclusão")}</p>
        <p className="text-sm text-gray-600">{t("account_in_deletion_desc", "Você solicitou a exclusão desta conta. Ainda dá para recuperar")}</p>
      </div>
      <div className="rounded-xl bg-amber-50 p-3 text-sm text-amber-900">
        {inDialog && <p className="font-semibold">{t("recovery_deadline", "Prazo de recuperação")}</p>}
        <p>{remainingTimeText(record.message, t)}</p>
        {inDialog && (
          <p className="mt-1 text-xs">
            {t("requested_at", "Solicitação em")} {requestedAt(record.deleted_at)}
          </p>
        )}
      </div>
      {inDialog && <p className="text-xs text-gray-500">{t("recovery_code_hint", "Ao clicar em recuperar será enviado um código para o seu e-mail")}</p>}
      <button type="button" disabled={requesting || !record.email} onClick={() => void request()} className={primaryButtonClass}>
        {requesting ? t("recovering", "Recuperando...") : t("recover_my_account", "Recuperar minha conta")}
      </button>
      <button
        type="button"
        disabled={inDialog && requesting}
        onClick={inDialog ? onCancel : () => navigate("/login", { replace: true })}
        className="h-10 rounded-xl border border-gray-300 text-sm font-medium text-gray-700 hover:bg-gray-50 disabled:opacity-60"
      >
        {inDialog ? t("cancel_text", "Cancelar") : t("go_to_login", "Ir para o login")}
      </button>
    </div>
  );
}

/** The sign-in page's recovery dialog; closing it forgets the record, the stage and the code. */
export function AccountRecoveryDialog({ record, onClose }: { record: RecoveryRecord | null; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog open={record !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="force-light sm:max-w-md" showCloseButton={false}>
        <DialogTitle className="sr-only">{t("account_in_deletion_process", "Conta em processo de exclusão")}</DialogTitle>
        <DialogDescription className="sr-only">{t("account_in_deletion_desc", "Você solicitou a exclusão desta conta. Ainda dá para recuperar")}</DialogDescription>
        {record && <AccountRecoveryFlow key={record.email} record={record} inDialog onCancel={onClose} />}
      </DialogContent>
    </Dialog>
  );
}
