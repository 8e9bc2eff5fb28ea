// Entry point; the application is assembled in shell/app.
int main() { return 0; }
