import { ArrowLeft, ArrowRight, Building2, Check, Plug } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { Link, useNavigate, useParams } from "react-router";
import { useAuth } from "../../auth";
import { isCanonicalUuid } from "../../core/api";
import { AvatarCircle } from "../../core/components";
import { Badge, Button, cn, Input, Skeleton, toast } from "../../core/ui";
import { failureReason } from "../model/connection-records";
import { useAcceptConnectionInvite, useConnectionInviteInfo, useRejectConnectionInvite } from "../model/connection-queries";
import { matchingCompanies } from "../model/connection-rules";
import { CompanyMark } from "../ui/CompanyMark";

/** /connection-invite/:uuid: the recipient picks one of their companies and connects it, or rejects. */
export default function AcceptConnectionInvitePage() {
  const navigate = useNavigate();
  const { uuid: raw = "" } = useParams();
  // Only a uuid is an invitation; anything else shows the invalid view and asks nothing.
  const uuid = isCanonicalUuid(raw) ? raw : "";
  const { isAuthenticated } = useAuth();
  const info = useConnectionInviteInfo(isAuthenticated && uuid ? uuid : undefined);
  const accept = useAcceptConnectionInvite();
  const reject = useRejectConnectionInvite();
  const [chosen, setChosen] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const busy = accept.isPending || reject.isPending;

  useEffect(() => {
    if (!isAuthenticated && uuid) navigate(`/login?invite_connection=${encodeURIComponent(uuid)}`, { replace: true });
  }, [isAuthenticated, uuid, navigate]);

  const companies = useMemo(() => info.data?.my_enterprises ?? [], [info.data]);
  const shown = useMemo(() => matchingCompanies(companies, search), [companies, search]);
  const chosenCompany = companies.find((c) => c.uuid === chosen);
  const sender = info.data?.sender_enterprise;

  const connect = async () => {
    if (!uuid || !chosen) return;
    try {
      const answer = await accept.mutateAsync({ uuid, enterpriseId: chosen });
      toast.success(answer.message ?? "Conexão estabelecida.");
      navigate(companies.some((c) => c.uuid === chosen) ? `/c/${chosen}/settings/vorn-connect` : "/", { replace: true });
    } catch (failure) {
      toast.error(failureReason(failure) ?? "Erro ao aceitar convite.");
    }
  };

  const refuse = async () => {
    if (!uuid) return;
    try {
      const answer = await reject.mutateAsync(uuid);
      toast.success(answer.message ?? "Convite rejeitado.");
      navigate("/", { replace: true });
    } catch (failure) {
      toast.error(failureReason(failure) ?? "Erro ao rejeitar convite.");
    }
  };

  const invalid = !uuid || info.isError || (info.isSuccess && !info.data);
  return (
    <div data-slot="accept-connection-invite" className="mx-auto flex w-full max-w-3xl flex-col gap-6 px-6 py-8">
      <Link to="/manage-enterprises?tab=convites" className="flex items-center gap-1 self-start text-sm text-muted-foreground hover:text-foreground">
        <ArrowLeft className="size-4" />
        Convites
      </Link>
      <header className="flex flex-col gap-2">
        <h1 className="flex items-center gap-2 font-display text-2xl font-semibold">
          <Plug className="size-6" />
          Vorn Connect
        </h1>
        <p className="text-sm text-muted-foreground">
          {`Aceitando este convite, sua empresa selecionada poderá compartilhar membros e chats com ${sender?.name ?? "a empresa convidante"}.`}
        </p>
      </header>

      {invalid ? (
        <div data-slot="connection-invite-invalid" className="flex flex-col items-center gap-3 rounded-2xl border p-10 text-center">
          <Building2 className="size-8 text-muted-foreground" />
          <h2 className="font-display text-xl font-semibold">Convite inválido ou expirado</h2>
          <p className="text-sm text-muted-foreground">Verifique o link recebido por email ou peça para a empresa enviar um novo convite.</p>
          <Button onClick={() => navigate("/", { replace: true })}>Voltar ao início</Button>
        </div>
      ) : info.isLoading || !info.data ? (
        <div className="flex flex-col gap-4">
          <Skeleton className="h-28 w-full rounded-2xl" />
          <Skeleton className="h-40 w-full rounded-2xl" />
        </div>
      ) : (
        <>
          <div className="flex items-center gap-3">
            <div className="flex flex-1 items-center gap-3 rounded-2xl border p-4">
              <CompanyMark name={info.data.sender_enterprise.name} photo={info.data.sender_enterprise.photo} />
              <div className="flex min-w-0 flex-col">
                <span className="truncate font-medium">{info.data.sender_enterprise.name}</span>
                <span className="text-sm text-muted-foreground">{`Enviado por ${info.data.sent_by.name}`}</span>
              </div>
            </div>
            <ArrowRight className="size-5 shrink-0 text-muted-foreground" />
            <div className="flex flex-1 items-center gap-3 rounded-2xl border p-4" data-slot="chosen-company">
              {chosenCompany ? (
                <>
                  <CompanyMark name={chosenCompany.name} photo={chosenCompany.photo} />
                  <div className="flex min-w-0 flex-col">
                    <span className="truncate font-medium">{chosenCompany.name}</span>
                    <span className="text-sm text-muted-foreground">Sua empresa</span>
                  </div>
                </>
              ) : (
                <span className="text-sm text-muted-foreground">Selecione abaixo</span>
              )}
            </div>
          </div>
          <Input placeholder="Buscar empresa..." value={search} onChange={(event) => setSearch(event.target.value)} />
          {companies.length === 0 ? (
            <p className="rounded-xl border border-dashed p-6 text-center text-sm text-muted-foreground">Você não tem empresas elegíveis para aceitar este convite.</p>
          ) : shown.length === 0 ? (
            <p className="p-6 text-center text-sm text-muted-foreground">{`Nenhuma empresa encontrada para "${search}"`}</p>
          ) : (
            <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
              {shown.map((company) => {
                const picked = company.uuid === chosen;
                return (
                  <button
                    key={company.uuid}
                    type="button"
                    disabled={busy}
                    aria-pressed={picked}
                    data-slot="eligible-company"
                    onClick={() => setChosen(company.uuid)}
                    className={cn("flex flex-col gap-3 rounded-2xl border p-4 text-left transition-colors hover:bg-muted/50 disabled:opacity-50", picked && "border-primary ring-2 ring-primary/30")}
                  >
                    <span className="flex items-center gap-3">
                      <AvatarCircle name={company.name} photoUrl={company.photo} color={company.color ?? undefined} disableTooltip />
                      <span className="flex-1 truncate font-medium">{company.name}</span>
                      <Badge variant="secondary">Ativo</Badge>
                      <span className={cn("flex size-5 items-center justify-center rounded-full border", picked && "border-primary bg-primary text-primary-foreground")}>
                        {picked && <Check className="size-3" />}
                      </span>
                    </span>
                    <span className="flex justify-between text-xs text-muted-foreground">
                      <span>Empresa</span>
                      <span>{picked ? "Selecionada" : "Selecionar"}</span>
                    </span>
                  </button>
                );
              })}
            </div>
          )}
          <div className="flex gap-3">
            <Button disabled={!chosen || busy || companies.length === 0} onClick={() => void connect()}>
              <Plug />
              {accept.isPending ? "Conectando..." : "Conectar"}
            </Button>
            <Button variant="outline" disabled={busy} onClick={() => void refuse()}>
              {reject.isPending ? "Rejeitando..." : "Rejeitar"}
            </Button>
          </div>
        </>
      )}
    </div>
  );
}
