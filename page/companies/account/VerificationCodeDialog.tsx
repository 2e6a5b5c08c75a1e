import { Loader2 } from "lucide-react";
import { useRef, useState } from "react";
import type { User } from "../../auth";
import { useTranslation } from "../../core/translations";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, toast } from "../../core/ui";
import { InputOtp, InputOtpGroup, InputOtpSeparator, InputOtpSlot } from "../../core/ui/input-otp";
import { confirmContactCode, requestContactCode, type ContactChannel } from "./account-api";

const CODE_LENGTH = 6;

export interface VerificationCodeDialogProps {
  channel: ContactChannel;
  /** the address or number the code went to, as the service names it */
  target: string;
  /** the value typed on the form, asked again by "Reenviar código" */
  value: string;
  onClose: () => void;
  onVerified: (user: User | null) => void;
}

/** Six boxes; the code goes out on its own once six characters are typed. */
export function VerificationCodeDialog({ channel, target, value, onClose, onVerified }: VerificationCodeDialogProps) {
  const { t } = useTranslation();
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const sending = useRef(false);

  const verify = async (typed: string) => {
    if (sending.current || typed.length !== CODE_LENGTH) return;
    sending.current = true;
    setBusy(true);
    try {
      const user = await confirmContactCode(channel, typed);
      toast.success(channel === "email" ? t("email_verified_success", "E-mail verificado com sucesso!") : t("phone_verified_success", "Telefone verificado com sucesso!"));
      onVerified(user);
    } catch (failure) {
      const error = (failure as { error?: unknown }).error;
      toast.error(typeof error === "string" && error !== "" ? error : t("invalid_code_try_again", "Código inválido. Verifique e tente novamente."));
      setCode("");
    } finally {
      sending.current = false;
      setBusy(false);
    }
  };

  const resend = async () => {
    try {
      await requestContactCode(channel, value);
      toast.success(t("new_code_sent", "Novo código enviado!"));
    } catch (failure) {
      const error = (failure as { error?: unknown; message?: string }).error;
      toast.error(typeof error === "string" && error !== "" ? error : (failure as Error).message);
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{channel === "email" ? t("verify_email_title", "Verifique seu e-mail") : t("verify_phone_title", "Verificar telefone")}</DialogTitle>
          <DialogDescription>{t("verification_code_sent_to", { defaultValue: "Digite o código de 6 dígitos que enviamos para {{target}}.", target })}</DialogDescription>
        </DialogHeader>
        <div className="flex justify-center py-2">
          <InputOtp
            maxLength={CODE_LENGTH}
            value={code}
            disabled={busy}
            autoFocus
            aria-label={t("verification_code", "Código de verificação")}
            onChange={(next) => {
              setCode(next);
              if (next.length === CODE_LENGTH) void verify(next);
            }}
          >
            <InputOtpGroup>
              {[0, 1, 2].map((i) => (
                <InputOtpSlot key={i} index={i} className="size-11 text-lg" />
              ))}
            </InputOtpGroup>
            <InputOtpSeparator />
            <InputOtpGroup>
              {[3, 4, 5].map((i) => (
                <InputOtpSlot key={i} index={i} className="size-11 text-lg" />
              ))}
            </InputOtpGroup>
          </InputOtp>
        </div>
        <DialogFooter className="sm:justify-between">
          <Button variant="ghost" onClick={() => void resend()}>
            {t("resend_code", "Reenviar código")}
          </Button>
          <Button disabled={code.length !== CODE_LENGTH || busy} onClick={() => void verify(code)}>
            {busy && <Loader2 className="size-4 animate-spin" />}
            {t("verify", "Verificar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
