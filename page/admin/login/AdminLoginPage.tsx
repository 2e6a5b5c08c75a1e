import { Loader2, ShieldCheck } from "lucide-react";
import { useState, type FormEvent } from "react";
import { Navigate, useLocation, useNavigate } from "react-router";
import { Button, Input, Label } from "../../core/ui";
import { useAdminAuth, type AdminLoginError } from "../session";
import { loginTarget } from "./login-target";

/** The staff sign-in. */
export default function AdminLoginPage() {
  const { isLoading, isAuthenticated, login } = useAdminAuth();
  const location = useLocation();
  const navigate = useNavigate();
  const target = loginTarget(location.state);
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);

  if (!isLoading && isAuthenticated && !submitting) return <Navigate to={target} replace />;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError(null);
    setSubmitting(true);
    try {
      await login({ email: email.trim(), password });
      await navigate(target, { replace: true });
    } catch (failure) {
      setError((failure as Partial<AdminLoginError>).message || "Falha no login.");
    } finally {
      setSubmitting(false);
    }
  };

  return (
    <main data-slot="admin-login" className="flex min-h-dvh items-center justify-center bg-muted p-4">
      <form onSubmit={(event) => void submit(event)} className="flex w-full max-w-sm flex-col gap-5 rounded-2xl border bg-card p-8 text-card-foreground shadow-sm">
        <div className="flex flex-col items-center gap-2 text-center">
          <span className="flex size-12 items-center justify-center rounded-full bg-primary/10 text-primary">
            <ShieldCheck className="size-6" aria-hidden="true" />
          </span>
          <h1 className="text-xl font-semibold">Painel Vorn</h1>
          <p className="text-sm text-muted-foreground">Acesso restrito a administradores</p>
        </div>
        <div className="flex flex-col gap-2">
          <Label htmlFor="admin-email">E-mail</Label>
          <Input
            id="admin-email"
            type="email"
            autoComplete="email"
            autoFocus
            required
            value={email}
            disabled={submitting}
            onChange={(event) => setEmail(event.target.value)}
          />
        </div>
        <div className="flex flex-col gap-2">
          <Label htmlFor="admin-password">Senha</Label>
          <Input
            id="admin-password"
            type="password"
            autoComplete="current-password"
            required
            value={password}
            disabled={submitting}
            onChange={(event) => setPassword(event.target.value)}
          />
        </div>
        {error && (
          <div role="alert" className="rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive">
            {error}
          </div>
        )}
        <Button type="submit" disabled={submitting} className="w-full">
          {submitting ? (
            <>
              <Loader2 className="animate-spin" aria-hidden="true" />
              Entrando…
            </>
          ) : (
            "Entrar no painel"
          )}
        </Button>
      </form>
    </main>
  );
}
