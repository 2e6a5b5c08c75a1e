import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

function App() {
  return (
    <main data-testid="app-root" style={{ fontFamily: "sans-serif", padding: 32 }}>
      <h1>Vorn</h1>
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
