import { Button } from "../../core/ui";

export function RetryButton({ onRetry }: { onRetry: () => void }) {
  return (
    <Button variant="outline" size="sm" onClick={onRetry}>
      Tentar de novo
    </Button>
  );
}
