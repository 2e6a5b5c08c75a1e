import { zodResolver } from "@hookform/resolvers/zod";
import { Mail, UserPlus } from "lucide-react";
import { useEffect, useRef } from "react";
import { useForm } from "react-hook-form";
import { useTranslation } from "react-i18next";
import { useDialog } from "../../core/boot/dialog-context";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, toast } from "../../core/ui";
import { useSendConnectionInvite } from "../model/connection-queries";
import { inviteFailureText, inviteFormSchema, type InviteForm } from "../model/connection-rules";

export const INVITE_DIALOG_ID = "enterprise-connection-invite";

/** The invitation by e-mail to the owner of another company; opened by id from any company screen. */
export function SendEnterpriseConnectionInviteDialog() {
  const { t } = useTranslation();
  const { activeDialog, closeDialog } = useDialog();
  const open = activeDialog === INVITE_DIALOG_ID;
  const send = useSendConnectionInvite();
  const form = useForm<InviteForm>({ resolver: zodResolver(inviteFormSchema), defaultValues: { email: "" } });
  const lastActive = useRef<string | null>(null);

  // Each opening starts from an empty address; a re-render while open keeps what was typed.
  useEffect(() => {
    if (open && lastActive.current !== INVITE_DIALOG_ID) form.reset({ email: "" });
    lastActive.current = activeDialog;
  }, [activeDialog, open, form]);

  const submit = form.handleSubmit(async ({ email }) => {
    try {
      const answer = await send.mutateAsync(email);
      toast.success(answer.message ?? "Convite enviado com sucesso.");
      closeDialog();
    } catch (failure) {
      toast.error(inviteFailureText(failure, t));
    }
  });

  const sending = send.isPending;
  const message = form.formState.errors.email?.message;
  return (
    <Dialog open={open} onOpenChange={(next) => !next && closeDialog()}>
      <DialogContent data-slot="connection-invite-dialog" className="sm:max-w-md">
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-5">
          <DialogHeader>
            <span className="mb-1 flex size-10 items-center justify-center rounded-full bg-muted">
              <UserPlus className="size-5" />
            </span>
            <DialogTitle>Convidar empresa</DialogTitle>
            <DialogDescription>Envie um convite por email para conectar sua empresa com outra.</DialogDescription>
          </DialogHeader>
          <div className="flex flex-col gap-2">
            <Label htmlFor="connection-invite-email">Email do proprietário</Label>
            <div className="relative">
              <Mail className="pointer-events-none absolute left-3 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
              <Input
                id="connection-invite-email"
                type="email"
                autoComplete="off"
                placeholder="dono@empresa.com.br"
                disabled={sending}
                className="pl-9"
                aria-invalid={message ? true : undefined}
                {...form.register("email")}
              />
            </div>
            {message && <p className="text-sm text-red-600">{message}</p>}
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" disabled={sending} onClick={() => closeDialog()}>
              Cancelar
            </Button>
            <Button type="submit" disabled={sending}>
              {sending ? "Enviando..." : "Enviar convite"}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
