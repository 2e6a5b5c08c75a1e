import { Check, Users } from "lucide-react";
import { useMemo, useState } from "react";
import { UserAvatar } from "../../core/components";
import { Button, cn, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Label, toast } from "../../core/ui";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { failureReason } from "../model/connection-records";
import { useShareConnectionUsers } from "../model/connection-queries";
import { matchingPeople, shareToasts } from "../model/connection-rules";

export interface ShareConnectionMembersDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  connectionUuid: string;
  alreadySharedUserIds?: readonly number[];
  partnerName?: string;
}

const SHOW = { success: toast.success, info: toast.info, warning: toast.warning } as const;

/** Picks members of my company to share with the partner; the choice and search go when it closes. */
export function ShareConnectionMembersDialog({ open, onOpenChange, connectionUuid, alreadySharedUserIds = [], partnerName }: ShareConnectionMembersDialogProps) {
  const { enterprise } = useEnterpriseContext();
  const members = useEnterpriseMembers(enterprise?.id);
  const share = useShareConnectionUsers(connectionUuid);
  const [search, setSearch] = useState("");
  // In the order they were chosen.
  const [chosen, setChosen] = useState<number[]>([]);
  const sending = share.isPending;

  const candidates = useMemo(() => {
    const shared = new Set(alreadySharedUserIds);
    const people = (members.data ?? []).flatMap((m) => (m.user ? [m.user] : [])).filter((user) => !shared.has(user.id));
    return matchingPeople(people, search);
  }, [members.data, alreadySharedUserIds, search]);

  const close = (next: boolean) => {
    if (next) return onOpenChange(true);
    if (sending) return;
    setSearch("");
    setChosen([]);
    onOpenChange(false);
  };

  const toggle = (id: number) => setChosen((now) => (now.includes(id) ? now.filter((x) => x !== id) : [...now, id]));

  const confirm = async () => {
    if (chosen.length === 0) return;
    try {
      const result = await share.mutateAsync(chosen);
      for (const { kind, text } of shareToasts(result)) SHOW[kind](text);
      setSearch("");
      setChosen([]);
      onOpenChange(false);
    } catch (failure) {
      toast.error(failureReason(failure) ?? "Erro ao compartilhar membros.");
    }
  };

  return (
    <Dialog open={open} onOpenChange={close}>
      <DialogContent data-slot="share-connection-members" className="sm:max-w-lg">
        <DialogHeader>
          <DialogTitle>Compartilhar membros</DialogTitle>
          <DialogDescription>
            {`Selecione os membros da sua empresa que terão acesso à conexão${partnerName ? ` com ${partnerName}` : ""}.`}
          </DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          <Label htmlFor="share-members-search">Buscar membros</Label>
          <Input id="share-members-search" placeholder="Buscar por nome ou email" value={search} onChange={(event) => setSearch(event.target.value)} />
        </div>
        <div className="max-h-[320px] overflow-y-auto rounded-xl border">
          {members.isLoading ? (
            <p className="p-4 text-sm text-muted-foreground">Carregando membros...</p>
          ) : candidates.length === 0 ? (
            <div className="flex flex-col items-center gap-1 p-6 text-center text-sm">
              <Users className="size-5 text-muted-foreground" />
              {search.trim() ? (
                <>
                  <p className="font-medium">Nenhum membro encontrado</p>
                  <p className="text-muted-foreground">Ajuste o termo de busca.</p>
                </>
              ) : (
                <p className="font-medium">Todos os membros já estão compartilhados</p>
              )}
            </div>
          ) : (
            <ul className="flex flex-col divide-y">
              {candidates.map((user) => {
                const picked = chosen.includes(user.id);
                return (
                  <li key={user.id}>
                    <button
                      type="button"
                      role="checkbox"
                      aria-checked={picked}
                      disabled={sending}
                      data-slot="share-candidate"
                      className="flex w-full items-center gap-3 p-3 text-left hover:bg-muted/50 disabled:opacity-50"
                      onClick={() => toggle(user.id)}
                    >
                      <UserAvatar user={user} disableTooltip skipIdentityLookup />
                      <span className="flex min-w-0 flex-1 flex-col">
                        <span className="truncate font-medium">{user.name}</span>
                        <span className="truncate text-sm text-muted-foreground">{user.email}</span>
                      </span>
                      <span className={cn("flex size-5 items-center justify-center rounded border", picked && "border-primary bg-primary text-primary-foreground")}>
                        {picked && <Check className="size-3.5" />}
                      </span>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </div>
        {chosen.length > 0 && <p className="text-sm text-muted-foreground">{`${chosen.length} ${chosen.length === 1 ? "selecionado" : "selecionados"}`}</p>}
        <DialogFooter>
          <Button variant="outline" disabled={sending} onClick={() => close(false)}>
            Cancelar
          </Button>
          <Button disabled={chosen.length === 0 || sending} onClick={() => void confirm()}>
            {sending ? "Compartilhando..." : chosen.length > 0 ? `Compartilhar (${chosen.length})` : "Compartilhar"}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
